// Storage folder, atomic replacement, the ini reader and writer, the debug log
// and the system browser.
#include "engine/io/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "engine/run/runner.h"

namespace eng {
namespace files {

namespace {

std::string g_storage;  // empty until first asked for
bool g_fail_next_rename = false;
std::function<void()> g_before_rename;

std::string default_storage_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/cubo";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/cubo";
    return "cubo-data";
}

// mkdir -p: every missing folder on the way is made; existing ones are fine.
bool make_dirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::string part;
    size_t pos = 0;
    while (pos != std::string::npos) {
        size_t next = dir.find('/', pos + 1);
        part = dir.substr(0, next);
        pos = next;
        if (part.empty() || part == "/") continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            std::cerr << "cubo: cannot create folder " << part << ": " << std::strerror(errno)
                      << "\n";
            return false;
        }
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool safe_name(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

bool write_fully(std::FILE* f, const std::string& data) {
    return data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
}

// Temporaries are "<target>.tmp-<pid>-<n>": each writer has its own, so two
// games saving into one folder never truncate the file the other is about to
// rename over the save. Older builds used "<target>.tmp".
constexpr std::string_view kTempMark = ".tmp";

// Opens a fresh temporary beside `path`; -1 (errno set) when none can be made.
int open_temporary(const std::string& path, std::string& tmp) {
    static unsigned long made = 0;
    for (int tries = 0; tries < 100; ++tries) {
        tmp = path + std::string(kTempMark) + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(made++);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::vector<std::string>& saved_names() {
    static std::vector<std::string> names;
    return names;
}

bool all_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// True for a temporary of a save of `target` that no running writer owns: the
// old shared name, or "<target>.tmp-<pid>-<n>" whose process has ended.
bool stale_temporary(std::string_view name, std::string_view target) {
    if (!name.starts_with(target)) return false;
    name.remove_prefix(target.size());
    if (!name.starts_with(kTempMark)) return false;
    std::string_view rest = name.substr(kTempMark.size());
    if (rest.empty()) return true;
    if (rest.front() != '-') return false;
    rest.remove_prefix(1);
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !all_digits(rest.substr(dash + 1))) return false;
    long pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool stale_temporary(std::string_view name) {
    for (const std::string& target : saved_names())
        if (stale_temporary(name, target)) return true;
    return false;
}

// Makes the rename itself durable: the folder entry is flushed too.
void sync_parent(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void set_storage_dir(const std::string& dir) {
    g_storage = dir;
    while (g_storage.size() > 1 && g_storage.back() == '/') g_storage.pop_back();
    make_dirs(g_storage);
}

namespace {
std::string g_fresh;  // the folder use_fresh_storage_dir made last, removed at exit

void remove_fresh() {
    std::error_code ec;
    if (!g_fresh.empty()) std::filesystem::remove_all(g_fresh, ec);
    g_fresh.clear();
}
}  // namespace

bool use_fresh_storage_dir() {
    static const bool cleanup = std::atexit(remove_fresh) == 0;
    (void)cleanup;
    remove_fresh();
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "cubo-save-XXXXXX").string();
    if (ec || !::mkdtemp(tmpl.data())) {
        std::cerr << "cubo: cannot make a temporary save folder: "
                  << (ec ? ec.message() : std::strerror(errno)) << "\n";
        return false;
    }
    g_fresh = tmpl;
    g_storage = tmpl;
    return true;
}

const std::string& storage_dir() {
    if (g_storage.empty()) g_storage = default_storage_dir();
    return g_storage;
}

std::string storage_path(std::string_view name) {
    if (!safe_name(name)) {
        std::cerr << "cubo: refused storage file name \"" << name << "\"\n";
        return "";
    }
    return storage_dir() + "/" + std::string(name);
}

bool exists(std::string_view name) {
    std::string p = storage_path(name);
    struct stat st {};
    if (p.empty()) return false;
    if (::stat(p.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    // Missing is the ordinary answer; a folder that cannot be searched is not.
    if (errno != ENOENT)
        std::cerr << "cubo: cannot look for " << p << ": " << std::strerror(errno)
                  << "; going on as if it were not there\n";
    return false;
}

bool remove(std::string_view name) {
    std::string p = storage_path(name);
    if (p.empty()) return false;
    if (::unlink(p.c_str()) == 0) return true;
    if (errno != ENOENT) std::cerr << "cubo: cannot delete " << p << ": " << std::strerror(errno) << "\n";
    return false;
}

bool write_atomic(const std::string& path, const std::string& data) {
    if (path.empty()) {
        std::cerr << "cubo: save refused: no file name\n";
        return false;
    }
    // The storage folder is made on the first save into it (and again if it was
    // removed during the run); reading never creates anything.
    if (path.rfind(storage_dir() + "/", 0) == 0) make_dirs(storage_dir());
    std::string tmp;
    auto fail = [&](const char* what, int err) {
        std::cerr << "cubo: save of " << path << " failed (" << what << "): " << std::strerror(err)
                  << "; the old file is kept\n";
        if (!tmp.empty()) ::unlink(tmp.c_str());
        return false;
    };
    const int fd = open_temporary(path, tmp);
    if (fd < 0) {
        const int err = errno;
        tmp.clear();  // nothing of ours to remove
        return fail("open", err);
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const int err = errno;
        ::close(fd);
        return fail("open", err);
    }
    bool ok = write_fully(f, data) && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) return fail("write", err);
    if (g_before_rename) std::exchange(g_before_rename, nullptr)();
    if (g_fail_next_rename) {
        g_fail_next_rename = false;
        return fail("test hook before rename", EIO);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    sync_parent(path);
    return true;
}

bool read_all(const std::string& path, std::string& out, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Opened without waiting, so a pipe with no writer cannot hold the game;
    // what it is, is asked of the open file, not of the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    const std::string too_large = "larger than " + std::to_string(kMaxReadBytes >> 20) + " MB";
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxReadBytes) return refuse(too_large);
    std::string text;
    text.resize(static_cast<size_t>(st.st_size) + 1);  // one byte more shows a file that grew
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got == text.size() && text.size() <= kMaxReadBytes)
            text.resize(std::min(text.size() * 2, kMaxReadBytes + 1));
    }
    if (got > kMaxReadBytes) return refuse(too_large);
    text.resize(got);
    out = std::move(text);
    return true;
}

void fail_next_rename_for_test() { g_fail_next_rename = true; }
void before_next_rename_for_test(std::function<void()> fn) { g_before_rename = std::move(fn); }

void add_saved_name(std::string_view name) {
    std::vector<std::string>& names = saved_names();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

void remove_stale_temporaries() {
    const std::string& dir = storage_dir();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;  // no folder yet: nothing was ever saved there
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!stale_temporary(name)) continue;
        const std::string p = dir + "/" + name;
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(p.c_str()) != 0)
            std::cerr << "cubo: cannot remove the unfinished save " << p << ": " << std::strerror(errno)
                      << "\n";
    }
    ::closedir(d);
}

}  // namespace files

// --- ini files ---

int Ini::opens = 0;
int Ini::closes = 0;

namespace {

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Strings are written quoted on one line; a line break inside would split the
// entry, so it is stored as a space.
std::string quoted(std::string_view v) {
    std::string out = "\"";
    for (char c : v) out += (c == '\n' || c == '\r') ? ' ' : c;
    out += '"';
    return out;
}

// A finite number, read in the C locale whatever the system's is.
bool parse_real(std::string_view text, double& out) {
    std::string_view t = trim(unquote(trim(text)));
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Replaces the key's value, or appends the key (and its section) in order.
// A save holds some 700 keys: each is found through its section's index.
template <class Sections>
void set_value(Sections& sections, std::string_view section, std::string_view key,
               std::string value) {
    typename Sections::value_type* sec = nullptr;
    for (auto& s : sections)
        if (s.name == section) sec = &s;
    if (!sec) {
        sections.push_back({std::string(section), {}, {}});
        sec = &sections.back();
    }
    const auto [at, added] = sec->place.emplace(std::string(key), sec->keys.size());
    if (added) sec->keys.emplace_back(std::string(key), std::move(value));
    else sec->keys[at->second].second = std::move(value);
}

}  // namespace

std::string Ini::format_real(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) <= 1e15) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        return buf;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

void Ini::open(std::string_view name) {
    if (open_) close();
    ++opens;
    sections_.clear();
    dirty_ = false;
    open_ = true;
    path_ = (!name.empty() && name.front() == '/') ? std::string(name) : files::storage_path(name);
    std::string text, why;
    if (path_.empty()) return;
    if (files::read_all(path_, text, &why)) parse(text);
    else if (::access(path_.c_str(), F_OK) == 0)
        std::fprintf(stderr, "cubo: %s exists but cannot be read (%s); its values are not loaded\n",
                     path_.c_str(), why.c_str());
}

// Whatever can be read is kept: lines without '=', broken section headers and
// empty keys are skipped, so a damaged file still yields its good entries.
void Ini::parse(std::string_view text) {
    std::string section;
    size_t pos = 0;
    // Editors may put a byte-order mark before the first section header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = trim(text.substr(pos, nl == std::string_view::npos ? nl : nl - pos));
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            size_t close_at = line.find(']');
            if (close_at != std::string_view::npos) section = trim(line.substr(1, close_at - 1));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        set_value(sections_, section, key, std::string(trim(line.substr(eq + 1))));
    }
}

const std::string* Ini::find(std::string_view section, std::string_view key) const {
    for (const auto& s : sections_) {
        if (s.name != section) continue;
        const auto at = s.place.find(std::string(key));
        return at == s.place.end() ? nullptr : &s.keys[at->second].second;
    }
    return nullptr;
}

double Ini::read_real(std::string_view section, std::string_view key, double def) const {
    const std::string* v = find(section, key);
    double out = def;
    if (v && parse_real(*v, out)) return out;
    return def;
}

std::string Ini::read_string(std::string_view section, std::string_view key,
                             std::string_view def) const {
    const std::string* v = find(section, key);
    return std::string(v ? unquote(*v) : def);
}

bool Ini::key_exists(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

void Ini::write_real(std::string_view section, std::string_view key, double v) {
    set_value(sections_, section, key, format_real(v));
    dirty_ = true;
}

void Ini::write_string(std::string_view section, std::string_view key, std::string_view v) {
    set_value(sections_, section, key, quoted(v));
    dirty_ = true;
}

std::string Ini::text() const {
    std::string out;
    for (const auto& s : sections_) {
        if (!s.name.empty() || &s != &sections_.front()) out += "[" + s.name + "]\n";
        for (const auto& kv : s.keys) out += kv.first + "=" + kv.second + "\n";
    }
    return out;
}

bool Ini::close() {
    if (!open_) return true;
    ++closes;
    bool ok = true;
    if (dirty_) {
        if (path_.empty()) {
            std::cerr << "cubo: ini not stored: it has no valid file name\n";
            ok = false;
        } else {
            ok = files::write_atomic(path_, text());
        }
    }
    sections_.clear();
    path_.clear();
    open_ = dirty_ = false;
    return ok;
}

// --- the debug log ---

namespace {
std::vector<std::string> g_log;
std::string g_log_path;
std::vector<std::string> g_urls;
}  // namespace

void log_to_file(const std::string& path) { g_log_path = path; }

void log(std::string_view line) {
    g_log.emplace_back(line);
    if (!g_log_path.empty()) {
        if (std::FILE* f = std::fopen(g_log_path.c_str(), "ab")) {
            std::fprintf(f, "%.*s\n", static_cast<int>(line.size()), line.data());
            std::fclose(f);
            return;
        }
        std::cerr << "cubo: cannot append to log file " << g_log_path << ": "
                  << std::strerror(errno) << "\n";
    }
    std::cerr << line << "\n";
}

const std::vector<std::string>& log_lines() { return g_log; }

// --- the system browser ---

namespace {

// Only web pages go to xdg-open: a value starting with '-' could pass an option,
// and other schemes could open local files or programs.
bool browsable(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// Double fork: the middle child exits at once and is reaped here, so the browser
// launcher is adopted by init and never lingers as a zombie; we do not wait for it.
void launch_browser(const std::string& url) {
    pid_t child = ::fork();
    if (child < 0) {
        std::cerr << "cubo: cannot open " << url << ": " << std::strerror(errno) << "\n";
        return;
    }
    if (child == 0) {
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, STDIN_FILENO);
                ::dup2(devnull, STDOUT_FILENO);
            }
            char prog[] = "xdg-open";
            char* argv[] = {prog, const_cast<char*>(url.c_str()), nullptr};
            ::execvp(prog, argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void open_url(const std::string& url) {
    g_urls.push_back(url);
    if (headless()) return;
    if (!browsable(url)) {
        std::cerr << "cubo: refused to open \"" << url << "\": not a web address\n";
        return;
    }
    launch_browser(url);
}

const std::vector<std::string>& opened_urls() { return g_urls; }

}  // namespace eng

// A small mutation fuzzer for machines without clang's libFuzzer: it drives a
// harness's LLVMFuzzerTestOneInput with mutated copies of its seed inputs, for
// a bounded time or number of runs. The sanitizers find the faults; run with
// abort_on_error=1 in ASAN_OPTIONS and UBSAN_OPTIONS (run.sh does), the input
// that made one is written out before the process ends.
//
//   fuzz_ini [-max_total_time=SECONDS] [-runs=N] [-seed=S] [-max_len=BYTES]
//            [-dict=FILE] [-artifact_prefix=DIR/] SEED_FOLDER_OR_FILE...
//   fuzz_ini FILE    (one file, no flags: runs that input once, to reproduce)
//
// The flags keep libFuzzer's spelling, so tools/fuzz/run.sh drives both alike.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::string;

Bytes g_current;
std::string g_artifact_prefix = "./";

bool read_file(const std::filesystem::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string g_crash_path;

// Runs when a sanitizer is about to end the process, or on an abort (a
// harness's own check): only calls that are safe in a signal handler.
void write_crash() {
    const int fd = ::open(g_crash_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        size_t done = 0;
        while (done < g_current.size()) {
            const ssize_t n = ::write(fd, g_current.data() + done, g_current.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(fd);
    }
    const char note[] = "mutate: the input that stopped the run is in ";
    (void)!::write(2, note, sizeof note - 1);
    (void)!::write(2, g_crash_path.c_str(), g_crash_path.size());
    (void)!::write(2, "\n", 1);
}

void on_abort(int sig) {
    write_crash();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// A dictionary in libFuzzer's form: one "quoted token" a line.
std::vector<Bytes> read_dict(const std::string& path) {
    std::vector<Bytes> words;
    Bytes text;
    if (!read_file(path, text)) return words;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('"'), b = line.rfind('"');
        if (a == std::string::npos || b <= a) continue;
        Bytes w;
        for (size_t i = a + 1; i < b; ++i) {
            if (line[i] == '\\' && i + 1 < b) {
                const char n = line[++i];
                if (n == 'x' && i + 2 < b) {
                    w += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    w += n == 'n' ? '\n' : n == 't' ? '\t' : n;
                }
            } else {
                w += line[i];
            }
        }
        words.push_back(w);
    }
    return words;
}

class Mutator {
public:
    Mutator(uint64_t seed, std::vector<Bytes> dict, size_t max_len)
        : max_len_(max_len), rng_(seed), dict_(std::move(dict)) {}

    Bytes mutate(Bytes b, const std::vector<Bytes>& corpus) {
        const int n = 1 + below(4);
        for (int i = 0; i < n; ++i) once(b, corpus);
        if (b.size() > max_len_) b.resize(max_len_);
        return b;
    }

private:
    size_t max_len_;
    std::mt19937_64 rng_;
    std::vector<Bytes> dict_;

    size_t below(size_t n) { return n ? static_cast<size_t>(rng_() % n) : 0; }
    char any_byte() {
        static const char kInteresting[] = {'\0', '\n', '\r', ' ', '=', '[', ']', '"', '#', '-',
                                            '.', 'e', '0', '9', '\x7f', '\xff'};
        return below(2) ? kInteresting[below(sizeof kInteresting)] : static_cast<char>(rng_());
    }
    // Numbers that bring out the edges of every conversion.
    Bytes any_number() {
        static const char* kNumbers[] = {"0", "-1", "1e18", "1e300", "-1e300", "nan", "inf",
                                         "-inf", "0x1p9", "99999999999999999999", "2147483648",
                                         "9223372036854775808", "1e-300", "-0", "4.5", "100000000000000"};
        return kNumbers[below(std::size(kNumbers))];
    }

    void once(Bytes& b, const std::vector<Bytes>& corpus) {
        const size_t at = below(b.size() + 1);
        switch (below(9)) {
        case 0:  // flip a bit
            if (!b.empty()) b[below(b.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 1:  // set a byte
            if (!b.empty()) b[below(b.size())] = any_byte();
            break;
        case 2:  // insert bytes
            b.insert(at, 1 + below(4), any_byte());
            break;
        case 3:  // erase a run
            if (!b.empty()) b.erase(below(b.size()), 1 + below(16));
            break;
        case 4:  // copy a run elsewhere
            if (!b.empty()) {
                const size_t from = below(b.size());
                b.insert(at, b.substr(from, 1 + below(32)));
            }
            break;
        case 5:  // a dictionary word
            if (!dict_.empty()) b.insert(at, dict_[below(dict_.size())]);
            break;
        case 6:  // an edge number in place of a number, or anywhere
        {
            size_t s = at;
            while (s < b.size() && !std::strchr("0123456789.-+e", b[s])) ++s;
            size_t e = s;
            while (e < b.size() && std::strchr("0123456789.-+e", b[e])) ++e;
            b.replace(s, e - s, any_number());
            break;
        }
        case 7:  // splice with another input
            if (!corpus.empty()) {
                const Bytes& o = corpus[below(corpus.size())];
                b = b.substr(0, at) + o.substr(below(o.size() + 1));
            }
            break;
        default:  // repeat a line
        {
            const size_t s = b.rfind('\n', at ? at - 1 : 0);
            const size_t from = s == Bytes::npos ? 0 : s + 1;
            const size_t e = b.find('\n', from);
            const Bytes line = b.substr(from, e == Bytes::npos ? Bytes::npos : e - from + 1);
            b.insert(from, line);
            break;
        }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    long runs = -1;
    size_t max_len = 4096;
    uint64_t seed = 1;
    std::string dict_path;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* flag) -> const char* {
            const size_t n = std::strlen(flag);
            return a.compare(0, n, flag) == 0 ? a.c_str() + n : nullptr;
        };
        if (const char* v = value("-max_total_time=")) seconds = std::atof(v);
        else if (const char* v = value("-runs=")) runs = std::atol(v);
        else if (const char* v = value("-seed=")) seed = std::strtoull(v, nullptr, 10);
        else if (const char* v = value("-max_len=")) max_len = std::strtoul(v, nullptr, 10);
        else if (const char* v = value("-dict=")) dict_path = v;
        else if (const char* v = value("-artifact_prefix=")) g_artifact_prefix = v;
        else if (value("-timeout=") || value("-rss_limit_mb=") || value("-print_final_stats="))
            continue;  // libFuzzer's own; the sanitizers watch here
        else if (a[0] == '-') std::fprintf(stderr, "mutate: flag %s not known here; ignored\n", a.c_str());
        else inputs.emplace_back(a);
    }

    std::vector<Bytes> corpus;
    for (const auto& p : inputs) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (Bytes b; e.is_regular_file() && read_file(e.path(), b)) corpus.push_back(b);
        } else if (Bytes b; read_file(p, b)) {
            corpus.push_back(b);
        }
    }
    g_crash_path = g_artifact_prefix + "crash-input";
    __sanitizer_set_death_callback(write_crash);
    ::signal(SIGABRT, on_abort);

    // One file and nothing else: run it once, as libFuzzer does to reproduce.
    if (inputs.size() == 1 && !std::filesystem::is_directory(inputs[0]) && argc == 2) {
        g_current = corpus.empty() ? Bytes() : corpus[0];
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(g_current.data()), g_current.size());
        std::printf("mutate: ran %s once\n", inputs[0].c_str());
        return 0;
    }
    if (corpus.empty()) corpus.push_back(Bytes());

    Mutator m(seed, read_dict(dict_path), max_len);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    long done = 0;
    for (const Bytes& b : corpus) {  // every seed as it stands first
        g_current = b;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        ++done;
    }
    auto last_report = start;
    while (runs < 0 || done < runs) {
        const auto now = clock::now();
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
        if (now - last_report >= std::chrono::seconds(30)) {
            std::printf("mutate: %ld runs\n", done);
            std::fflush(stdout);
            last_report = now;
        }
        g_current = m.mutate(corpus[done % corpus.size()], corpus);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(g_current.data()), g_current.size());
        ++done;
    }
    const double took = std::chrono::duration<double>(clock::now() - start).count();
    std::printf("mutate: %ld runs in %.0f s (%.0f a second), no fault found\n", done, took,
                took > 0 ? done / took : 0.0);
    return 0;
}

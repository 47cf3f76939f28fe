// The game's sounds and music as the game decodes them stand at one loudness,
// measured as loudness meters measure it (K-weighted, gated, integrated), with
// no sample at full scale, and every music track is stereo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace {

const std::string kAssets = std::string(CUBO_SOURCE_DIR) + "/assets";
constexpr double kTarget = -16;  // LUFS

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The meters' K weighting at `rate`: a shelf of +4 dB above about 1.7 kHz,
// then a high-pass under 38 Hz.
std::vector<Biquad> k_weighting(double rate) {
    const double Vh = 1.584864701130855, Vb = 1.258720930232562, Q1 = 0.7071752369554196,
                 f1 = 1681.974450955533;
    const double K = std::tan(M_PI * f1 / rate), a0 = 1 + K / Q1 + K * K;
    Biquad shelf{(Vh + Vb * K / Q1 + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q1 + K * K) / a0,
                 2 * (K * K - 1) / a0, (1 - K / Q1 + K * K) / a0};
    const double Q2 = 0.5003270373238773, f2 = 38.13547087602444;
    const double w0 = 2 * M_PI * f2 / rate, alpha = std::sin(w0) / (2 * Q2), c = std::cos(w0);
    Biquad high{1 / (1 + alpha), -2 / (1 + alpha), 1 / (1 + alpha), -2 * c / (1 + alpha), (1 - alpha) / (1 + alpha)};
    return {shelf, high};
}

// Integrated loudness of interleaved samples: blocks of 400 ms every 100 ms,
// those under -70 LUFS and then those 10 LU under the rest's mean left out; a
// sound shorter than a block is one block. A loop is measured as it plays,
// its end leading into its start.
double integrated_lufs(const eng::Sound& s, bool loop) {
    const std::vector<float>& x = s.samples;
    const size_t ch = static_cast<size_t>(s.channels), n = s.frames();
    std::vector<double> power(n, 0.0);
    for (size_t c = 0; c < ch; ++c) {
        std::vector<Biquad> f = k_weighting(s.rate);
        auto weigh = [&](size_t i) {
            double y = x[i * ch + c];
            for (Biquad& b : f) y = b.run(y);
            return y;
        };
        if (loop)
            for (size_t i = n - std::min<size_t>(n, static_cast<size_t>(s.rate)); i < n; ++i) weigh(i);
        for (size_t i = 0; i < n; ++i) {
            const double y = weigh(i);
            power[i] += y * y;
        }
    }
    const size_t block = static_cast<size_t>(0.4 * s.rate), hop = static_cast<size_t>(0.1 * s.rate);
    std::vector<double> z;
    if (n <= block) {
        double sum = 0;
        for (double p : power) sum += p;
        z.push_back(sum / static_cast<double>(n));
    } else {
        std::vector<double> cum(n + 1, 0.0);
        for (size_t i = 0; i < n; ++i) cum[i + 1] = cum[i] + power[i];
        for (size_t a = 0; a + block <= n; a += hop) z.push_back((cum[a + block] - cum[a]) / block);
    }
    auto loudness = [](double ms) { return -0.691 + 10 * std::log10(std::max(ms, 1e-20)); };
    auto mean_above = [&](double gate) {
        double sum = 0;
        int k = 0;
        for (double v : z)
            if (loudness(v) > gate) sum += v, ++k;
        return k ? sum / k : 0.0;
    };
    const double relative = loudness(mean_above(-70)) - 10;
    return loudness(mean_above(relative));
}

std::vector<std::string> sound_names() {
    std::ifstream in(kAssets + "/manifest.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ws(line);
        std::string type, name;
        if ((ws >> type >> name) && (type == "sound" || type == "music") &&
            std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    }
    return out;
}

// The meter on tones of known loudness: a 997 Hz sine at -20 dBFS reads
// -23.0 LUFS in one channel and -20.0 in two; a short one is one block.
TEST(LoudnessMeter, ReadsKnownTones) {
    struct Case {
        int channels;
        double seconds, lufs;
    };
    for (const Case& c : {Case{1, 5, -23.0}, Case{2, 5, -20.0}, Case{1, 0.1, -23.0}}) {
        eng::Sound s;
        s.channels = c.channels;
        const size_t n = static_cast<size_t>(c.seconds * s.rate);
        std::vector<float> x;
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < c.channels; ++k) x.push_back(static_cast<float>(0.1 * std::sin(2 * M_PI * 997 * i / s.rate)));
        s.samples = std::move(x);
        EXPECT_NEAR(integrated_lufs(s, true), c.lufs, 0.1) << c.channels << " " << c.seconds;
    }
}

class SoundFile : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { eng::assets::load_manifest(kAssets); }
};

TEST_P(SoundFile, StandsAtTheGamesOneLoudnessWithoutClipping) {
    const eng::Sound* s = eng::assets::sound(GetParam());
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->frames(), 100u);
    EXPECT_NEAR(integrated_lufs(*s, s->music), kTarget, 0.7);
    float peak = 0;
    for (float v : s->samples) peak = std::max(peak, std::abs(v));
    // A dB under full scale at most; an encoded track's rounding may lift
    // its peaks a little above the ceiling they were made under.
    EXPECT_LE(20 * std::log10(peak), s->music ? -0.5 : -0.99);
    if (!s->music) return;
    ASSERT_EQ(s->channels, 2);
    // Two sides that differ: the voices stand apart.
    double ll = 0, rr = 0, lr = 0;
    for (size_t i = 0; i < s->frames(); ++i) {
        const double l = s->samples[2 * i], r = s->samples[2 * i + 1];
        ll += l * l, rr += r * r, lr += l * r;
    }
    EXPECT_LT(lr / std::sqrt(ll * rr), 0.98);
    EXPECT_GT(std::min(ll, rr) / std::max(ll, rr), 0.5) << "neither side far louder than the other";
}

INSTANTIATE_TEST_SUITE_P(Assets, SoundFile, ::testing::ValuesIn(sound_names()),
                         [](const auto& info) { return info.param; });

}  // namespace

// The game's six sounds, synthesised: soft effects as WAV, music and fanfare as MP3.
#include "Random.h"
#include "Resources.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr int kRate = 44100;

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A mellow voice: a sine with a little second and third harmonic.
double voice(double phase) {
    return std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
}

// Adds a note into the buffer, wrapping round the end so a looped track has no seam.
void addNote(std::vector<float>& buf, double start, double length, double hz, double gain,
             double attack, double release, bool wrap) {
    const std::size_t n = std::size_t(length * kRate);
    const std::size_t offset = std::size_t(start * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double env = 1.0;
        if (t < attack) env = t / attack;
        const double tail = length - t;
        if (tail < release) env *= tail / release;
        env = env * env * (3 - 2 * env);  // smoothstep: no clicks at either end
        // A slow tremolo keeps long pads alive.
        const double s =
            voice(2 * M_PI * hz * t) * env * gain * (0.9 + 0.1 * std::sin(2 * M_PI * 0.5 * t));
        std::size_t k = offset + i;
        if (k >= buf.size()) {
            if (!wrap) break;
            k %= buf.size();
        }
        buf[k] += float(s);
    }
}

void normalise(std::vector<float>& buf, double peak) {
    double m = 1e-9;
    for (float s : buf) m = std::max(m, double(std::fabs(s)));
    for (float& s : buf) s = float(s * peak / m);
}

std::vector<float> music() {
    // C - Am - F - G, six seconds a chord, with a slow arpeggio on top: 24 s, loops cleanly.
    const double bar = 6.0;
    std::vector<float> buf(std::size_t(4 * bar * kRate), 0.0f);
    const int chords[4][3] = {{48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59}};
    const int arps[4][4] = {{72, 76, 79, 76}, {69, 72, 76, 72}, {65, 69, 72, 77}, {67, 71, 74, 71}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k)
            addNote(buf, c * bar - 0.6, bar + 1.2, noteHz(chords[c][k]), 0.22, 1.4, 1.6, true);
        for (int k = 0; k < 8; ++k)
            addNote(buf, c * bar + k * 0.75, 1.6, noteHz(arps[c][k % 4]), 0.09, 0.03, 1.2, true);
    }
    normalise(buf, 0.55);
    return buf;
}

std::vector<float> fanfare() {
    std::vector<float> buf(std::size_t(3.2 * kRate), 0.0f);
    const int notes[6] = {72, 76, 79, 84, 79, 84};
    const double at[6] = {0.0, 0.15, 0.3, 0.45, 0.75, 0.95};
    const double len[6] = {0.5, 0.5, 0.5, 0.6, 0.3, 2.0};
    for (int i = 0; i < 6; ++i) {
        addNote(buf, at[i], len[i], noteHz(notes[i]), 0.4, 0.01, len[i] * 0.7, false);
        addNote(buf, at[i], len[i], noteHz(notes[i] + 12), 0.08, 0.01, len[i] * 0.6, false);
    }
    for (int k : {60, 64, 67}) addNote(buf, 0.95, 2.2, noteHz(k), 0.18, 0.05, 1.8, false);
    normalise(buf, 0.8);
    return buf;
}

std::vector<float> click() {
    std::vector<float> buf(std::size_t(0.05 * kRate));
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = double(i) / kRate;
        buf[i] = float(std::exp(-t * 160) * std::sin(2 * M_PI * 1800 * t) * 0.6 +
                       std::exp(-t * 90) * std::sin(2 * M_PI * 900 * t) * 0.3);
    }
    return buf;
}

std::vector<float> slide() {
    // Band-passed noise with a soft swell: a tile gliding on felt.
    std::vector<float> buf(std::size_t(0.16 * kRate));
    Random rnd(0x511DE);
    double low = 0, band = 0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = double(i) / buf.size();
        const double noise = rnd.range(-1, 1);
        const double f = 0.08 + 0.1 * t;
        low += f * band;
        const double high = noise - low - 0.6 * band;
        band += f * high;
        const double env = std::sin(M_PI * t) * std::sin(M_PI * t);
        buf[i] = float(band * env * 0.9);
    }
    normalise(buf, 0.5);
    return buf;
}

std::vector<float> hit() {
    // A short wooden knock: two damped partials and a tiny noise burst.
    std::vector<float> buf(std::size_t(0.14 * kRate));
    Random rnd(0x417);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = double(i) / kRate;
        buf[i] = float(std::exp(-t * 45) * std::sin(2 * M_PI * 420 * t) * 0.6 +
                       std::exp(-t * 70) * std::sin(2 * M_PI * 1130 * t) * 0.25 +
                       std::exp(-t * 400) * rnd.range(-0.3, 0.3));
    }
    normalise(buf, 0.7);
    return buf;
}

std::vector<float> placed() {
    // A tile finding its place: a quick rising pair of bell tones, brighter than the knock.
    std::vector<float> buf(std::size_t(0.32 * kRate), 0.0f);
    const double at[2] = {0.0, 0.07};
    const double hz[2] = {noteHz(88), noteHz(95)};
    for (int n = 0; n < 2; ++n) {
        const std::size_t offset = std::size_t(at[n] * kRate);
        for (std::size_t i = offset; i < buf.size(); ++i) {
            const double t = double(i - offset) / kRate;
            const double attack = std::min(1.0, t / 0.004);
            buf[i] += float(attack * std::exp(-t * 14) *
                            (std::sin(2 * M_PI * hz[n] * t) +
                             0.3 * std::sin(2 * M_PI * hz[n] * 2.76 * t) * std::exp(-t * 30)));
        }
    }
    normalise(buf, 0.6);
    return buf;
}

}  // namespace

void writeSounds(Output& out) {
    out.writeBoth("click.wav", encodeWav(click(), kRate));
    out.writeBoth("slide.wav", encodeWav(slide(), kRate));
    out.writeBoth("hit.wav", encodeWav(hit(), kRate));
    out.writeBoth("placed.wav", encodeWav(placed(), kRate));
    out.writeBoth("background1.mp3", encodeMp3(music(), kRate, out.root()));
    out.writeBoth("victory.mp3", encodeMp3(fanfare(), kRate, out.root()));
}

}  // namespace assets

// Deciphering speed of the protected container against OpenSSL's Blowfish ECB on the same
// buffer, in the same run; the ratios are printed after the table (above 1: we are faster).
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"

namespace {

// 1,048,576 bytes, held as an int because the codec takes and returns int lengths.
constexpr int kPayload = 1 << 20;

// Nothing writes to sealed once it is built; work is the scratch copy that both decrypt benchmarks
// overwrite.
struct Fixture {
    std::vector<unsigned char> sealed;
    std::vector<unsigned char> work;

    Fixture() {
        // The fixed seed gives the same payload on every run.
        std::mt19937 gen(1);
        std::vector<unsigned char> payload(kPayload);
        for (auto& b : payload) b = static_cast<unsigned char>(gen());
        Crypt::bf codec;
        codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
        // Encrypt receives no capacity, so the output must already have the length
        // GetEncryptLength gives.
        sealed.assign(static_cast<std::size_t>(codec.GetEncryptLength(kPayload)), 0);
        int length = 0;
        codec.Encrypt(payload.data(), kPayload, sealed.data(), length);
        // Gives work its size, which the memcpy in each benchmark relies on.
        work = sealed;
    }
};

// Built on the first call and then shared. Callers fetch it before their timed loop, so sealing
// the payload is not measured.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// Every iteration restores the sealed bytes, so both sides pay the same copy and the codec
// always runs its full check.
void BM_ContainerDecrypt(benchmark::State& state) {
    Fixture& f = Data();
    Crypt::bf codec;
    codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
    for (auto _ : state) {
        // Decrypt works in place; without this copy the second iteration would start from already
        // deciphered bytes.
        std::memcpy(f.work.data(), f.sealed.data(), f.sealed.size());
        const int n = codec.Decrypt(f.work.data(), static_cast<int>(f.work.size()));
        if (n != kPayload) state.SkipWithError("container did not check");
        benchmark::DoNotOptimize(f.work.data());
    }
    // Counts the sealed length, not the payload, as the OpenSSL side does, so the two throughputs
    // compare.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(f.sealed.size()));
}

void BM_OpenSslEcbDecrypt(benchmark::State& state) {
    Fixture& f = Data();
    BF_KEY key;
    BF_set_key(&key, static_cast<int>(Crypt::kContainerKeyLength), Crypt::ContainerKey().data());
    for (auto _ : state) {
        std::memcpy(f.work.data(), f.sealed.data(), f.sealed.size());
        unsigned char* p = f.work.data();
        // One 8-byte block per call, at least 131,072 of them. The sealed length must be a
        // multiple of 8, or the last call would run past the buffer.
        for (std::size_t i = 0; i < f.work.size(); i += 8) {
            BF_ecb_encrypt(p + i, p + i, &key, BF_DECRYPT);
        }
        benchmark::DoNotOptimize(f.work.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(f.sealed.size()));
}

void BM_KeySchedule(benchmark::State& state) {
    Crypt::bf codec;
    for (auto _ : state) {
        codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
        benchmark::ClobberMemory();
    }
}

void BM_OpenSslKeySchedule(benchmark::State& state) {
    BF_KEY key;
    for (auto _ : state) {
        BF_set_key(&key, static_cast<int>(Crypt::kContainerKeyLength),
                   Crypt::ContainerKey().data());
        // Lets the address of the local key escape, so that ClobberMemory makes the compiler keep
        // the writes to it.
        benchmark::DoNotOptimize(&key);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ContainerDecrypt);
BENCHMARK(BM_OpenSslEcbDecrypt);
BENCHMARK(BM_KeySchedule);
BENCHMARK(BM_OpenSslKeySchedule);

}  // namespace

int main(int argc, char** argv) {
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    // Looked up by function name, so a renamed or filtered-out benchmark silently drops its line.
    // The figure is reference time over ours: 2 ms against OpenSSL's 3 ms prints 1.50x.
    reporter.printSpeedup("1 MiB container decrypt", "BM_ContainerDecrypt", "BM_OpenSslEcbDecrypt",
                          "OpenSSL's speed", 3);
    reporter.printSpeedup("key schedule", "BM_KeySchedule", "BM_OpenSslKeySchedule",
                          "OpenSSL's speed", 3);
    benchmark::Shutdown();
    return 0;
}

// One field decipher: the client's field cipher (Base64, triple DES under a reply key text and
// the deployment's vector, the UTF-8 check) against OpenSSL doing the same decode and cipher
// (and the same UTF-8 check) with a context it keeps and keys once, as the client keeps its key. Both run a batch of the
// same 100 fields per iteration; their repetitions are interleaved at random so that a change of
// the machine's load falls on both, and the medians and their ratio are printed (goal <= 1.30).
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "classes/common/DESEncrytion.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/TripleDES.h"
#include "classes/common/Utf8.h"
#include "bench/Medians.h"

namespace {

constexpr int kFields = 100;
const std::string kReplyKey = "Ab3dE6gHiJkL";

struct Fields {
    std::string key, iv;
    std::vector<std::string> cipher;
};

const Fields& fields() {
    static const Fields f = [] {
        DeploymentConfig::set(DeploymentConfig::kInitVector, "13572468");
        Fields f{TripleDES::paddedKey(kReplyKey), "13572468", {}};
        for (int i = 0; i < kFields; ++i)
            f.cipher.push_back(*DESEncrytion::encryptWithText("110101199001011234-" + std::to_string(i), kReplyKey));
        return f;
    }();
    return f;
}

void BM_ClientFieldDecipher(benchmark::State& state) {
    const Fields& f = fields();
    for (auto _ : state) {
        for (const auto& c : f.cipher) {
            auto plain = DESEncrytion::decryptWithText(c, kReplyKey);
            if (!plain) {
                state.SkipWithError("decipher failed");
                return;
            }
            benchmark::DoNotOptimize(plain);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

void BM_OpenSSLFieldDecipher(benchmark::State& state) {
    const Fields& f = fields();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const auto* key = reinterpret_cast<const unsigned char*>(f.key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(f.iv.data());
    if (EVP_CipherInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, key, iv, 0) != 1) state.SkipWithError("no key");
    for (auto _ : state) {
        for (const auto& c : f.cipher) {
            std::string raw(c.size() / 4 * 3 + 3, '\0');
            int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(raw.data()),
                                    reinterpret_cast<const unsigned char*>(c.data()), static_cast<int>(c.size()));
            n -= c.ends_with("==") ? 2 : c.ends_with("=") ? 1 : 0;
            std::string out(static_cast<std::size_t>(n) + 16, '\0');
            int moved = 0, last = 0;
            auto* o = reinterpret_cast<unsigned char*>(out.data());
            if (n < 0 || EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv, 0) != 1 ||
                EVP_CipherUpdate(ctx, o, &moved, reinterpret_cast<const unsigned char*>(raw.data()), n) != 1 ||
                EVP_CipherFinal_ex(ctx, o + moved, &last) != 1) {
                state.SkipWithError("decipher failed");
                break;
            }
            out.resize(static_cast<std::size_t>(moved + last));
            if (!isValidUtf8(out)) { // the client reads the bytes as UTF-8, as it must
                state.SkipWithError("not UTF-8");
                break;
            }
            benchmark::DoNotOptimize(out);
        }
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetItemsProcessed(state.iterations() * kFields);
}

BENCHMARK(BM_ClientFieldDecipher)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenSSLFieldDecipher)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double c = reporter.medians["BM_ClientFieldDecipher"][""].cpuSeconds * 1e9 / kFields,
                 b = reporter.medians["BM_OpenSSLFieldDecipher"][""].cpuSeconds * 1e9 / kFields;
    if (c > 0 && b > 0)
        std::printf("\nfield decipher: client %.0f ns, OpenSSL %.0f ns per field, ratio %.2f (goal <= 1.30)\n", c, b,
                    c / b);
    benchmark::Shutdown();
    return 0;
}

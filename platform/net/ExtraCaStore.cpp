/*
 * Builds an OpenSSL certificate store from libcurl's system authorities plus the configured extra
 * file, and puts it into TLS contexts. One process-wide cache holds the store with the path and
 * stamp it was built from; install compares both under the cache's mutex and rebuilds when either
 * differs.
 */
#include "platform/net/ExtraCaStore.h"

#include <sys/stat.h>

#include <mutex>
#include <string>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/net/Settings.h"

namespace net {

namespace {

struct Cache {
    std::mutex mutex;
    std::string path;
    long long stamp = -1;
    X509_STORE* store = nullptr;
};

// Never destroyed, so a transfer still running at process exit finds a live mutex and store.
Cache& cache() {
    static Cache* c = new Cache();
    return *c;
}

// Nanoseconds plus size, or -1 when the file can't be read by stat; the sum serves only to be
// compared for equality.
long long stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size;
}

// An extra file that can't be opened leaves a store of system authorities alone.
X509_STORE* build(const std::string& extraPath) {
    X509_STORE* store = X509_STORE_new();
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info->cainfo) X509_STORE_load_file(store, info->cainfo);
    if (info->capath) X509_STORE_load_path(store, info->capath);
    if (!info->cainfo && !info->capath) X509_STORE_set_default_paths(store);
    if (BIO* bio = BIO_new_file(extraPath.c_str(), "r")) {
        while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
            X509_STORE_add_cert(store, x); // takes its own reference
            X509_free(x);
        }
        BIO_free(bio);
    }
    ERR_clear_error(); // the end of the file and duplicates show as errors; both are harmless
    return store;
}

} // namespace

bool ExtraCaStore::configured() { return !Settings::extraCaFile().empty(); }

bool ExtraCaStore::install(void* sslCtx) {
    const std::string path = Settings::extraCaFile();
    if (path.empty() || !sslCtx) return false;
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Taken before building, so a file changed during the build shows a different stamp at the
    // next call.
    const long long stamp = stampOf(path);
    if (!c.store || path != c.path || stamp != c.stamp) {
        if (c.store) X509_STORE_free(c.store); // contexts still using it hold their own reference
        c.store = build(path);
        c.path = path;
        c.stamp = stamp;
    }
    // Adds a reference for the context; the cache keeps its own.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslCtx), c.store);
    return true;
}

} // namespace net

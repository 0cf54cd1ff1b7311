#pragma once
// Trust for TLS when net::Settings::extraCaFile() names further authorities: one certificate
// store holding the system's authorities (as libcurl finds them) and the extra ones, built once
// and again only when the file's path or time stamp changes, shared by every TLS context.
namespace net {

class ExtraCaStore {
public:
    // `sslCtx` is the OpenSSL SSL_CTX* handed over by libcurl; its store is replaced by the
    // shared one. Returns false when no extra file is configured (the context is left alone).
    static bool install(void* sslCtx);
    // Whether an extra file is configured now (cheap; decides how a transfer is set up).
    static bool configured();
};

} // namespace net

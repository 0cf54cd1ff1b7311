#pragma once
// Trust for TLS: one certificate store holding the system's authorities (as libcurl finds them)
// and, when net::Settings::extraCaFile() names further authorities, those too; built once and
// again only when that file's path or time stamp changes, shared by every TLS context, so no
// handshake on any thread reads the system's bundle again.
namespace net {

class ExtraCaStore {
public:
    // `sslCtx` is the OpenSSL SSL_CTX* handed over by libcurl; its store is replaced by the
    // shared one. Returns false when there is no context.
    static bool install(void* sslCtx);
};

} // namespace net

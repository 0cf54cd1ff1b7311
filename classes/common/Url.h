#pragma once
// The service roots of the string extension "Url" and its query escaping. Each builder returns
// its root (scheme, host, port, "/") followed by the relative path it is given. Host names and
// ports come from the deployment configuration.
#include <optional>
#include <string>
#include <string_view>

class Url {
public:
    static std::string appendToTovane3GRootUrl(const std::string& path);   // main service, 8081
    static std::string appendToEBusiness3gRootUrl(const std::string& path); // e-business, 9191
    static std::string appendToMWebRootUrl(const std::string& path);       // mobile web site
    static std::string appendToTour3gRootUrl(const std::string& path);     // hotel site, 9001
    static std::string appendToPayRootUrl(const std::string& path);        // payment pages, https
    // The e-business root, the path, "?lang=" and the request language code.
    static std::string appendToProvisonRootUrl(const std::string& path);

    // Points every root at one "host:port" over plain HTTP (the fake host, the program's
    // --host option); "" returns to the configured hosts.
    static void setAllRootsHost(const std::string& hostPort);
    // The host of the web site's https pages (deployment value "webSiteSecureHost"; the host of
    // every root when one host serves them all): the only host a web-login code may name.
    static std::string webSiteSecureHost();

    // Percent-escapes UTF-8 (upper-case hex), keeping only letters, digits, "-", ".", "_", "~"
    // and the plain apostrophe.
    static std::string urlEncodeValue(const std::string& text);
    // Nothing when the escapes do not form UTF-8; a "%" without two hex digits stays as it is.
    static std::optional<std::string> urlDecodeString(const std::string& text);

    // An address with what no address may hold escaped (spaces, controls, quotes, non-ASCII
    // bytes of its UTF-8, a "%" that begins no escape); the characters of the address syntax and
    // the escapes already written stay as they are, so escaping twice changes nothing.
    static std::string escapeAddress(const std::string& text);

    // The escaping under both of the above: every byte but letters, digits and `keep`.
    static std::string percentEscape(const std::string& text, const std::string& keep);
    // The same escaping appended to `out`, for texts built of many escaped pieces.
    static void appendPercentEscaped(std::string& out, std::string_view text, std::string_view keep);
};

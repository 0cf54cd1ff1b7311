/*
 * Finds resources, information values and translated texts in one folder, reading files on first
 * use and keeping what was parsed. The shared main bundle is built on the first request and
 * dropped when the resources root changes. Lookups by name try the folder itself, then the .lproj
 * folder of each preferred language in order. Texts go from the chosen strings file through the
 * parser into a table cached by path. Each bundle's mutex guards its information list and tables,
 * while a separate one guards the main bundle and its root.
 */
#include "platform/foundation/Bundle.h"

#include <cstdlib>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Values.h"

#ifndef LANYU_DEFAULT_RESOURCES
// A relative path, so it is resolved against the process's working directory.
#define LANYU_DEFAULT_RESOURCES "resources"
#endif

namespace foundation {

namespace fs = std::filesystem;

namespace {

// The bundle's description: keys and a few lists of dictionaries.
constexpr int kMaxInfoDepth = 32;

// The mutex covers both fields: an empty root stands for the default, and a null bundle means it
// is built at the next request.
struct MainState {
    std::mutex mutex;
    fs::path root;
    std::shared_ptr<Bundle> bundle;
};
MainState& mainState() {
    // Never destroyed: background jobs may read it while the process exits.
    static MainState* s = new MainState;
    return *s;
}

// A variable that is set but empty counts as unset.
fs::path defaultRoot() {
    if (const char* env = std::getenv("LANYU_RESOURCES"); env && *env) return env;
    return LANYU_DEFAULT_RESOURCES;
}

// Appends one code point as one to four UTF-8 bytes: the lead byte tells the length and each later
// byte carries six bits. For example 0xE9 gives C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A single forward pass with i_ as the cursor. The text is held by reference, so it must outlive
// the parser.
class StringsParser {
public:
    explicit StringsParser(const std::string& text) : t_(text) {
        // A UTF-8 byte order mark would otherwise be taken for a malformed first key.
        if (t_.compare(0, 3, "\xEF\xBB\xBF") == 0) i_ = 3;
    }

    std::map<std::string, std::string> parse() {
        std::map<std::string, std::string> out;
        std::string key, value;
        while (skipSpaceAndComments() && i_ < t_.size()) {
            // An entry is stored once its semicolon has been read, so one cut off halfway leaves
            // nothing in the result.
            if (!quoted(key) || !expect('=') || !quoted(value) || !expect(';')) break;
            out[key] = value;
        }
        return out;
    }

private:
    // False on an unterminated comment.
    bool skipSpaceAndComments() {
        while (i_ < t_.size()) {
            char c = t_[i_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i_;
            } else if (t_.compare(i_, 2, "/*") == 0) {
                auto end = t_.find("*/", i_ + 2);
                if (end == std::string::npos) return false;
                i_ = end + 2;
            } else if (t_.compare(i_, 2, "//") == 0) {
                auto end = t_.find('\n', i_);
                // A line comment may end with the text; unlike an open block comment, that is no
                // error.
                i_ = end == std::string::npos ? t_.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    bool expect(char c) {
        if (!skipSpaceAndComments() || i_ >= t_.size() || t_[i_] != c) return false;
        ++i_;
        return true;
    }

    // Reads exactly four hex digits, most significant first: "00e9" gives 0xE9. The cursor moves
    // only on success.
    bool hex4(unsigned long& cp) {
        if (i_ + 4 > t_.size()) return false;
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            char c = t_[i_ + k];
            int d = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            cp = cp << 4 | static_cast<unsigned long>(d);
        }
        i_ += 4;
        return true;
    }

    bool quoted(std::string& out) {
        if (!skipSpaceAndComments() || i_ >= t_.size() || t_[i_] != '"') return false;
        ++i_;
        out.clear();
        while (i_ < t_.size()) {
            char c = t_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the string unterminated.
            if (i_ >= t_.size()) return false;
            char e = t_[i_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'U':
            case 'u': {
                unsigned long cp;
                if (!hex4(cp)) return false;
                // A surrogate pair written as two escapes makes one character.
                bool escapeFollows = i_ + 1 < t_.size() && t_[i_] == '\\' &&
                                     (t_[i_ + 1] == 'U' || t_[i_ + 1] == 'u');
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If the
                // second escape is no low half, the cursor goes back so that it is read again on
                // its own.
                if (cp >= 0xD800 && cp <= 0xDBFF && escapeFollows) {
                    std::size_t save = i_;
                    i_ += 2;
                    unsigned long lo;
                    if (hex4(lo) && lo >= 0xDC00 && lo <= 0xDFFF)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    else
                        i_ = save;
                }
                appendUtf8(out, cp);
                break;
            }
            default: out += e; break; // \" \\ \' and any other character stand for themselves
            }
        }
        return false;
    }

    const std::string& t_;
    std::size_t i_ = 0;
};

} // namespace

// Creation happens under the lock, so threads asking at once share one bundle. The environment is
// consulted only when a bundle is built.
std::shared_ptr<Bundle> Bundle::main() {
    auto& s = mainState();
    std::lock_guard lock(s.mutex);
    if (!s.bundle) s.bundle = std::make_shared<Bundle>(s.root.empty() ? defaultRoot() : s.root);
    return s.bundle;
}

void Bundle::setResourcesRoot(const fs::path& root) {
    auto& s = mainState();
    std::lock_guard lock(s.mutex);
    s.root = root;
    // Callers still holding the old bundle keep it alive and go on reading the old folder.
    s.bundle.reset();
}

std::shared_ptr<Bundle> Bundle::atPath(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return nullptr;
    return std::make_shared<Bundle>(path);
}

Bundle::Bundle(fs::path path) : path_(std::move(path)) {}

nlohmann::json Bundle::infoValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (!infoLoaded_) {
        // Set before reading, so a missing or damaged file is not tried again for this bundle's
        // life.
        infoLoaded_ = true;
        if (auto text = AtomicFile::read(path_ / "Info.json")) {
            info_ = values::parseBounded(*text, kMaxInfoDepth).value_or(nlohmann::json());
            if (!info_.is_object()) info_ = nlohmann::json::object();
        }
    }
    // The list is still null when the file could not be read, hence the object checks. The result
    // is a copy, usable after the lock is released.
    auto it = info_.is_object() ? info_.find(key) : info_.end();
    return info_.is_object() && it != info_.end() ? *it : nlohmann::json();
}

std::string Bundle::bundleName() const {
    auto v = infoValue("CFBundleName");
    // A value of another type, such as a number, reads as empty, as in the two methods below.
    return v.is_string() ? v.get<std::string>() : std::string();
}
std::string Bundle::version() const {
    auto v = infoValue("CFBundleVersion");
    return v.is_string() ? v.get<std::string>() : std::string();
}
std::string Bundle::shortVersion() const {
    auto v = infoValue("CFBundleShortVersionString");
    return v.is_string() ? v.get<std::string>() : std::string();
}

std::string Bundle::pathForResource(const std::string& name, const std::string& ext) const {
    if (name.empty()) return {};
    std::string file = ext.empty() ? name : name + "." + ext;
    std::error_code ec;
    fs::path direct = path_ / file;
    if (fs::is_regular_file(direct, ec)) return direct.string();
    for (const auto& lang : Locale::preferredLanguages()) {
        fs::path localized = path_ / (lang + ".lproj") / file;
        if (fs::is_regular_file(localized, ec)) return localized.string();
    }
    return {};
}

std::string Bundle::pathForLocalization(const std::string& lang) const {
    std::error_code ec;
    fs::path p = path_ / (lang + ".lproj");
    return fs::is_directory(p, ec) ? p.string() : std::string();
}

// The reference stays valid after later insertions, since map nodes do not move and no table is
// erased. An unreadable file is cached as an empty table.
const std::map<std::string, std::string>& Bundle::table(const fs::path& file) const {
    // Called with mutex_ held.
    auto it = tables_.find(file.string());
    if (it != tables_.end()) return it->second;
    std::map<std::string, std::string> parsed;
    if (auto text = AtomicFile::read(file)) parsed = parseStrings(*text);
    return tables_.emplace(file.string(), std::move(parsed)).first->second;
}

std::string Bundle::localizedString(const std::string& key, const std::string& defaultText,
                                    const std::string& tableName) const {
    std::string file = (tableName.empty() ? std::string("Localizable") : tableName) + ".strings";
    std::error_code ec;
    fs::path chosen = path_ / file;
    // The file is chosen by existence, not by content: if the first language with this table lacks
    // the key, the default is returned without trying the next language. A table directly in the
    // folder wins, which lets a bundle over one .lproj folder serve that language.
    if (!fs::is_regular_file(chosen, ec)) {
        chosen.clear();
        for (const auto& lang : Locale::preferredLanguages()) {
            fs::path p = path_ / (lang + ".lproj") / file;
            if (fs::is_regular_file(p, ec)) {
                chosen = p;
                break;
            }
        }
    }
    if (chosen.empty()) return defaultText;
    std::lock_guard lock(mutex_);
    const auto& t = table(chosen);
    auto it = t.find(key);
    return it == t.end() ? defaultText : it->second;
}

std::map<std::string, std::string> Bundle::parseStrings(const std::string& text) {
    return StringsParser(text).parse();
}

} // namespace foundation

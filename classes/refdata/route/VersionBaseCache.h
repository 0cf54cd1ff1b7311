#pragma once
// The template of a versioned resource cache: compare the local version with the one the
// service announces and update the resource when they differ. Subclasses override the steps.
#include <string>

class VersionBaseCache {
public:
    virtual ~VersionBaseCache() = default;
    virtual bool synCache();
    virtual bool clearCache() { return true; }
    // YES skips the synchronisation.
    virtual bool backDoorForSyn() { return false; }
    virtual std::string getLocalResourceVersion() { return {}; }
    virtual std::string getServerResourceVersion() { return {}; }
    virtual bool updateLocalResourceOperate() { return true; }

protected:
    // Empty, or the platform's null marker, counts as no version.
    static bool isNoVersion(const std::string& version);
};

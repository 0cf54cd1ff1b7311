/*
 * Takes in enciphered proofs on three paths and keeps those that pass. In submit, proofData finds
 * the text, cipher_ opens it and examine checks it against the path's row of kProofMembers before
 * it is stored and answered. A refused request touches neither the stored proofs nor the queued
 * answers, so an answer queued with answerNext waits for the next accepted proof. The mutex guards
 * those two containers, and the checks run outside it.
 */
#include "hostsim/protocol/SpecialTravelerRoutes.h"

#include "hostsim/FakeHost.h"

namespace hostsim {

namespace {
using nlohmann::json;

// Checked for presence alone: a key with an empty or null value passes.
const char* const kProofBaseFields[] = {"userId",   "loginId",   "usersIdFk", "deviceSN", "vendorId",
                                        "terminalType", "subTerminalType", "versionNo", "lang", "channelId",
                                        "remoteIP", "moneyClassId"};

// What sets one proof apart from the others: its path, the object its fields are wrapped in and
// the exact file name of its photo.
struct ProofMember {
    const char* path;
    const char* wrapper;
    const char* fileName; // nullptr: no photo
};

const ProofMember kProofMembers[] = {
    {SpecialTravelerHost::kHealthPath, "healthCert", "healthCertificateImage.png"},
    {SpecialTravelerHost::kTovanePath, "tovaneAirlinesCert", nullptr},
    {SpecialTravelerHost::kOtherPath, "otherAirlinesCert", "upload001.jpg"},
};

const ProofMember* proofMember(const std::string& path) {
    for (const auto& m : kProofMembers)
        if (path == m.path) return &m;
    return nullptr;
}

Reply proofRefusal(const std::string& text) { return Reply::json({{"ifSuccess", "N"}, {"description", text}}); }

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search goes on behind the whole match, so "aa" is found once in "aaa". The part must not
    // be empty, or the position would never advance.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The "data" field: a form field, or a multipart part without file.
std::string proofData(const Request& r) {
    if (auto it = r.form.find("data"); it != r.form.end()) return it->second;
    const Part* p = r.part("data");
    return p ? p->bytes : std::string();
}
} // namespace

SpecialTravelerHost::SpecialTravelerHost(CipherKeys keys, KeyPair pair)
    : cipher_(std::move(keys)), pair_(std::move(pair)) {}

void SpecialTravelerHost::answerNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    answers_[path].push_back(std::move(reply));
}

std::vector<SpecialTravelerHost::Proof> SpecialTravelerHost::proofs() const {
    std::lock_guard lock(mutex_);
    return proofs_;
}

std::optional<std::string> SpecialTravelerHost::examine(const Request& r, const std::string& path,
                                                        const std::string& plain, const json& document) const {
    const ProofMember* member = proofMember(path);
    if (!member) return kProofUnreadableText;
    // Only the enciphered request (and the photo) travel, beside the operation's tag.
    for (const auto& [name, value] : r.form)
        if (name != "data" && name != "Etag") return kProofIncompleteText;
    // A photo gets through here on each path; whether the proof may have one is settled at the
    // end.
    for (const auto& p : r.parts)
        if (p.name != "data" && p.name != "Etag" && p.name != "media") return kProofIncompleteText;
    for (const char* key : kProofBaseFields)
        if (!document.contains(key)) return kProofIncompleteText;
    const auto wrapped = document.find(member->wrapper);
    if (wrapped == document.end() || !wrapped->is_object()) return kProofIncompleteText;
    for (const char* key : {"userName", "userId", "cardType", "cardCode", "phoneNum"})
        if (!wrapped->contains(key) || !(*wrapped)[key].is_string()) return kProofIncompleteText;
    // Counted in the raw text because a parsed object holds a key once and would hide a repeated
    // "birthday".
    if (occurrences(plain, "\"birthday\"") != 1) return kProofIncompleteText;
    const Part* media = r.part("media");
    if (!member->fileName) return media ? std::optional<std::string>(kProofIncompleteText) : std::nullopt;
    // A JPEG starts with the bytes FF D8, and the size is tested first so that both exist. The
    // bytes and the content type must be JPEG even where the expected file name ends in ".png".
    const bool jpeg = media && media->bytes.size() > 3 && static_cast<unsigned char>(media->bytes[0]) == 0xFF &&
                      static_cast<unsigned char>(media->bytes[1]) == 0xD8;
    if (!jpeg || media->filename != member->fileName || media->contentType != "image/jpeg")
        return kProofUnreadableText;
    return std::nullopt;
}

Reply SpecialTravelerHost::submit(const Request& r, const std::string& path) {
    const auto plain = cipher_.decryptMessage(proofData(r), pair_.first);
    if (!plain) return proofRefusal(kProofUnreadableText);
    // With exceptions turned off, broken text parses to a discarded value, which is no object and
    // so meets the refusal below.
    json document = json::parse(*plain, nullptr, false);
    if (!document.is_object()) return proofRefusal(kProofUnreadableText);
    if (auto refusal = examine(r, path, *plain, document)) return proofRefusal(*refusal);

    std::lock_guard lock(mutex_);
    Proof proof{path, document, std::nullopt};
    if (const Part* media = r.part("media")) proof.media = *media;
    proofs_.push_back(std::move(proof));
    // Looked up after the proof is stored, so a queued failure still leaves the proof in proofs().
    auto& queued = answers_[path];
    if (queued.empty()) return Reply::json({{"ifSuccess", "Y"}});
    Reply reply = std::move(queued.front());
    queued.pop_front();
    return reply;
}

std::shared_ptr<SpecialTravelerHost> installSpecialTraveler(FakeHost& host, CipherKeys keys,
                                                            SpecialTravelerHost::KeyPair pair) {
    auto sh = std::make_shared<SpecialTravelerHost>(std::move(keys), std::move(pair));
    host.route(SpecialTravelerHost::kKeyPairPath,
               [sh](const Request&) { return Reply::json(json::array({sh->pair().first, sh->pair().second})); });
    for (const char* path : {SpecialTravelerHost::kHealthPath, SpecialTravelerHost::kTovanePath,
                             SpecialTravelerHost::kOtherPath})
        host.route(path, [sh, p = std::string(path)](const Request& r) { return sh->submit(r, p); });
    return sh;
}

} // namespace hostsim

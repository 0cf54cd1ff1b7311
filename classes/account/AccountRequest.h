#pragma once
// The one road of the account requests (logins, SMS codes, registrations, password services):
// a reply that passes the engine's texts goes to its handler, every other road ends in the
// error handler with its text, a transport or HTTP failure with the network text. An empty or
// unreadable reply is never left unanswered, so no screen keeps its indicator up for good.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/ReplyExamination.h"

using AccountReplyHandler = std::function<void(const nlohmann::json& reply)>;
using AccountTextHandler = std::function<void(const std::string& message)>;

// Enqueues with forced reload, outside the tag cache: every account reply is about the
// traveller or their credentials, and the cache key leaves out who asked.
void sendAccountRequest(BaseEngine& engine, const BaseEngine::OperationPtr& op, const ReplyTexts& texts,
                        AccountReplyHandler onReply, AccountTextHandler error);

// The main service's convention read from `statusKey` with the refusal text from `messageKey`
// shown as the host gave it (even empty); no body, no JSON, and an empty or non-dictionary
// reply give `unusable` (the network text when empty).
ReplyTexts accountReplyTexts(const std::string& statusKey, const std::string& messageKey,
                             const std::string& unusable = {});

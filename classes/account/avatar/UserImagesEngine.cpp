/*
 * Builds the three avatar requests, attaches a completion and a failure handler to each, and only
 * then queues the operation. Replies for the catalogue and for a save go through examineReply,
 * while a picture's body is passed on as raw bytes. The catalogue also looks up pictures already
 * on the device through UserImagesDataCenter, so a listed item may arrive with its picture filled
 * in. The handlers are captured by value because the answer may come after the method has
 * returned.
 */
#include "classes/account/avatar/UserImagesEngine.h"

#include <map>
#include <optional>

#include "classes/account/avatar/UserImagesDataCenter.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/RemoteImageView.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

// A JSON string is taken as it is; any other value, such as a number sent as a name, goes through
// stringValue.
std::string avatarText(const json& v) { return v.is_string() ? v.get<std::string>() : stringValue(v); }
} // namespace

void UserImagesEngine::queryUserImages_Engine(std::function<void(List)> success, TextHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kListPath));
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            // Whatever is wrong with the reply, the catalogue reads as the network failure.
            auto reply = examineReply(*done, ReplyTexts::standard());
            if (!reply) {
                if (error) error(RequestResult::networkMessage());
                return;
            }
            List list;
            const json& items = field(*reply, "userImgList");
            // Only the items the picker can show read their picture from the device, each name once.
            std::map<std::string, std::optional<foundation::Image>> cached;
            if (items.is_array())
                for (const auto& e : items) {
                    auto item = std::make_shared<UserImg>();
                    item->imageUrl = avatarText(field(e, "userImgUrl"));
                    item->imageName = avatarText(field(e, "imgName"));
                    // The size is read before the item is appended, so indexes 0 to 19 look for a
                    // picture and those from 20 on keep imageData unset.
                    if (list.size() < UserImagesDataCenter::kPicturedItems) {
                        // try_emplace adds an empty entry only for a name not met before, so a
                        // lookup that found nothing is remembered too and a repeated name costs no
                        // second read.
                        auto [at, fresh] = cached.try_emplace(item->imageName);
                        if (fresh) at->second = UserImagesDataCenter::cachedImage(item->imageName);
                        item->imageData = at->second;
                    }
                    list.push_back(std::move(item));
                }
            if (success) success(std::move(list));
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(RequestResult::networkMessage());
        });
    enqueueOperation(op, true);
}

void UserImagesEngine::downLoadUserImageByURL(const std::string& url,
                                              std::function<void(const std::string& bytes)> success,
                                              TextHandler error) {
    auto op = operationWithImageURLString(url);
    op->setReplyLimit(RemoteImageView::kReplyLimit);
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            // An absent or empty body counts as a failure; whether the bytes form a picture is
            // left to the success handler.
            if (!body || body->empty()) {
                if (error) error(RequestResult::networkMessage());
                return;
            }
            if (success) success(*body);
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(RequestResult::networkMessage());
        });
    enqueueOperation(op, false);
}

void UserImagesEngine::saveUserImg(const std::string& imageName, std::function<void()> success, TextHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kSavePath), {{"imgUrl", imageName}});
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            ReplyTexts texts = ReplyTexts::standard();
            texts.statusKey = "ifSuccess";
            texts.refusalTextAsIs = true;
            auto reply = examineReply(*done, texts);
            if (!reply) {
                // The refusal text from examineReply reaches the caller here, unlike in the
                // catalogue, where a refused reply gives the network text.
                if (error) error(reply.error());
                return;
            }
            if (success) success();
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(RequestResult::networkMessage());
        });
    enqueueOperation(op, true);
}

/*
 * Registers the POST route that checks an upload for its file and device number and reports the
 * first one lacking.
 */
#include "hostsim/protocol/UploadServlet.h"

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"

namespace hostsim {

void installUploadServlet(FakeHost& host) {
    host.route("POST", kUploadServletPath, [](const Request& r) {
        const Part* file = r.part("file");
        // An empty file counts as none, and a request lacking both is told "no file".
        if (!file || file->bytes.empty())
            return Reply::json({{"statusCode", "N"}, {"statusDescription", "no file"}});
        if (r.query.count("deviceSN") == 0 || r.query.at("deviceSN").empty())
            return Reply::json({{"statusCode", "N"}, {"statusDescription", "no device"}});
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
    });
}

} // namespace hostsim

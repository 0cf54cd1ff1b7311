#pragma once
// "tovane3g/UploadServlet" of the main service: takes the multipart part "file" with the base
// parameters in the query and answers {"statusCode": "Y"} when both are there, else "N" with
// a "statusDescription". What was uploaded stays readable through FakeHost::requests().
namespace hostsim {
class FakeHost;
inline constexpr const char* kUploadServletPath = "tovane3g/UploadServlet";
void installUploadServlet(FakeHost& host);
} // namespace hostsim

#include "support/sized_bodies.h"

namespace test {

void AddSizedBodies(StandInServer& server) {
    server.Get("", "/bytes/([0-9]+)", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(std::string(std::stoul(request.matches[1]), 'b'), "application/octet-stream");
    });
    server.Get("", "/endless", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "sid=1");
        response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'e');
            // The provider returns the write's result, so the stream goes on until a write fails,
            // which is when the client hangs up.
            return sink.write(block.data(), block.size());
        });
    });
}

} // namespace test

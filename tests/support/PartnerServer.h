/*
 * Serves one POST route over HTTP from a background thread and keeps what was sent for the test to
 * read. The handler and the test run on different threads, so the recorded forms, content types
 * and the status to answer share one mutex. The constructor binds, starts listening and waits for
 * the server; the destructor stops it and joins the thread.
 */
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/Url.h"

// A stand-in of the publishing partner's web service on 127.0.0.1, for tests of the user
// check: it records every form posted to "/qv/user/check" (fields decoded, in the order
// sent) and answers with `status` (200 by default). Point configs::URL_TESSALY at BaseUrl().
namespace qmtest {

class PartnerServer {
  public:
    using Form = std::vector<std::pair<std::string, std::string>>;

    PartnerServer() {
        server_.Post("/qv/user/check", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            forms_.push_back(Decode(req.body));
            contentTypes_.push_back(req.get_header_value("Content-Type"));
            res.status = status_;
            // The body follows the status: 200 or 302 says "ok", 400 or 500 says "error".
            res.set_content(status_ < 400 ? R"({"result":"ok"})" : R"({"result":"error"})",
                            "application/json");
        });
        // Bound before the thread starts, so the port the system picked is known once the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits up to 2000 sleeps of 1 ms, roughly two seconds at least, then goes on regardless;
        // running() tells whether the server came up.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PartnerServer() {
        // Stopping comes first: the thread sits in listen_after_bind until then, and join would
        // block.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    PartnerServer(const PartnerServer&) = delete;
    PartnerServer& operator=(const PartnerServer&) = delete;

    bool running() const { return port_ > 0 && server_.is_running(); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void AnswerWith(int status) {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    std::vector<Form> Forms() {
        // The copy is made under the lock, so the caller's list does not change as later posts
        // arrive.
        std::lock_guard lock(mutex_);
        return forms_;
    }
    std::vector<std::string> ContentTypes() {
        std::lock_guard lock(mutex_);
        return contentTypes_;
    }

    // A URL-encoded body as its fields, in order.
    static Form Decode(const std::string& body) {
        Form form;
        size_t start = 0;
        // "a=1&b" gives {a, 1} and {b, ""}. `<=` lets a trailing "&" yield one last empty field,
        // while an empty body yields none.
        while (start <= body.size() && !body.empty()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            std::string pair = body.substr(start, end - start);
            size_t eq = pair.find('=');
            // Split at the first "=" before decoding, so an encoded "=" or "&" stays inside its
            // field.
            form.emplace_back(services::url::Decode(pair.substr(0, eq)),
                              eq == std::string::npos ? "" : services::url::Decode(pair.substr(eq + 1)));
            start = end + 1;
        }
        return form;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int status_ = 200;
    std::vector<Form> forms_;
    std::vector<std::string> contentTypes_;
};

}  // namespace qmtest

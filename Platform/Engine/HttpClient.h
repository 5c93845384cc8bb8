// The engine's HTTP client: requests go to one worker thread that performs them with libcurl, one
// at a time in order of arrival; each answer is delivered on the main thread through the
// director's scheduler (`performFunctionInMainThread`), at the start of the next frame. A request
// has a URL, a method (POST by default), headers, a body and an optional tag; a response has the
// HTTP status code, the body, and a failure flag with the transfer's error text (a transfer
// that did not complete, or a status of 400 or above). `shutdown` stops the worker and joins it;
// requests not yet performed are dropped without an answer. Bodies are never logged.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    std::string method = "POST";
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    std::string tag;
};

struct HttpResponse {
    long code = 0;
    std::string body;
    bool succeeded = false;
    std::string errorText;
    std::string tag;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues the request; the callback runs on the main thread with the response.
    void send(HttpRequest request, Callback callback);
    // Time limits of the next transfers (seconds).
    void setTimeouts(long connectSeconds, long totalSeconds);
    // Requests sent whose answer has not yet been handed to the main thread (any thread).
    std::size_t pendingCount() const;
    // Stops the worker and joins it; queued requests are dropped. Idempotent.
    void shutdown();

    ~HttpClient();

private:
    HttpClient();
    struct Job {
        HttpRequest request;
        Callback callback;
    };
    void work();
    HttpResponse perform(const HttpRequest& request) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::size_t pending_ = 0;  // queued or being performed
    bool stopping_ = false;
    long connectTimeout_ = 10;
    long totalTimeout_ = 30;
    std::thread worker_;
};

}  // namespace engine

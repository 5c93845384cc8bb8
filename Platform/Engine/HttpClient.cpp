/*
 * Runs HTTP transfers on a worker thread and hands their answers back to the main thread. send
 * queues a job and wakes the worker; work takes the front job, runs perform with the mutex
 * released, then posts response and callback to the scheduler. One mutex guards the queue, pending
 * count, stop flag and timeouts. The stop flag is not reset, so sending again after shutdown needs
 * a new instance.
 */
#include "Engine/HttpClient.h"

#include <curl/curl.h>

#include "Engine/Director.h"
#include "Engine/Scheduler.h"

namespace engine {
namespace {

HttpClient*& holder() {
    static HttpClient* client = nullptr;
    return client;
}

// libcurl calls this for each received piece, so the body grows across calls. Returning a count
// other than the one given would make libcurl abort the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (holder() == nullptr) holder() = new HttpClient();
    return holder();
}

void HttpClient::destroyInstance() {
    delete holder();
    holder() = nullptr;
}

HttpClient::HttpClient() {
    static std::once_flag curlReady;
    // Global setup runs once per process, before the worker uses libcurl; a client made after
    // destroyInstance skips it.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::thread([this] { work(); });
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request, Callback callback) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // After shutdown the request is dropped and its callback does not run.
        if (stopping_) return;
        jobs_.push_back(Job{std::move(request), std::move(callback)});
        ++pending_;
    }
    wake_.notify_one();
}

void HttpClient::setTimeouts(long connectSeconds, long totalSeconds) {
    const std::lock_guard<std::mutex> lock(mutex_);
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

void HttpClient::shutdown() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for a transfer in progress, whose answer is still posted. A second call finds nothing
    // to join.
    if (worker_.joinable()) worker_.join();
    // Dropped here, on the caller's (main) thread, with whatever their callbacks hold.
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
    pending_ = 0;
}

void HttpClient::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before taking a job, so a stop leaves the queued ones for shutdown to clear.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Everything the answer needs moves into the main thread's function, so what the
        // callback holds is given up there.
        HttpResponse response = perform(job.request);
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [response = std::move(response), callback = std::move(job.callback)] {
                if (callback) callback(response);
            });
        const std::lock_guard<std::mutex> lock(mutex_);
        --pending_;
    }
}

std::size_t HttpClient::pendingCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

HttpResponse HttpClient::perform(const HttpRequest& request) const {
    HttpResponse response;
    response.tag = request.tag;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.errorText = "no transfer handle";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    long connectTimeout = 0;
    long totalTimeout = 0;
    {
        // Copied under the lock, so the transfer itself runs without it and send need not wait for
        // the network.
        const std::lock_guard<std::mutex> lock(mutex_);
        connectTimeout = connectTimeout_;
        totalTimeout = totalTimeout_;
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, totalTimeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps only this pointer, so the request must outlive the transfer. The explicit
        // size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.code);
    // To libcurl a 404 is a completed transfer, so the status is tested separately: the result is
    // "HTTP status 404" with the body kept and succeeded false.
    if (result != CURLE_OK) {
        response.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
    } else if (response.code >= 400) {
        response.errorText = "HTTP status " + std::to_string(response.code);
    } else {
        response.succeeded = true;
    }
    // The header list must stay alive until the transfer has ended; a null list is accepted here.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace engine

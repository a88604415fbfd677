/*
 * Wraps libcurl easy handles for the two transfers of a publish. Handles, header lists and the
 * local file are held by unique_ptrs with deleters, so every return path frees them. SetCommon
 * applies the shared timeouts, proxy and progress hook. UploadFile and PostForm then add their
 * protocol settings, run curl_easy_perform, and turn the curl code into a TransferResult whose
 * message Cause words. When a failed upload had sent bytes, DeleteRemote opens a second short FTP
 * session to remove the partial file.
 */
#include "net/Transfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <random>

#include "platform/Text.h"

namespace vx::net {

namespace {

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// Null from curl_slist_append means the append failed, and the old list is kept. For a non-empty
// list the returned head is the old one, and reset with the old pointer would free it, so release
// comes first.
void Append(Slist& list, const std::string& line) {
    curl_slist* l = curl_slist_append(list.get(), line.c_str());
    if (l) {
        list.release();
        list.reset(l);
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// What the progress callback sees.
struct Progress {
    const ProgressFn* fn = nullptr;
    bool upload = true;
};

// The upload reports only upload counts. The post adds sent and received bytes: 300 sent of 300
// plus 100 received of 400 gives 400 of 700. A nonzero return makes libcurl stop with
// CURLE_ABORTED_BY_CALLBACK, which the callers report as kCancelled.
int OnProgress(void* p, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    const auto* pr = static_cast<Progress*>(p);
    if (!pr->fn || !*pr->fn) return 0;
    const bool go = pr->upload ? (*pr->fn)(ulNow, ulTotal) : (*pr->fn)(ulNow + dlNow, ulTotal + dlTotal);
    return go ? 0 : 1;
}

// Claims every byte, so the response body is dropped instead of going to libcurl's default output.
size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

std::string HostOnly(const std::string& host) {
    const size_t scheme = host.find("://");
    std::string h = scheme == std::string::npos ? host : host.substr(scheme + 3);
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h;
}

// Settings both transfers share: timeouts, the proxy, the progress hook.
void SetCommon(CURL* c, const TransferOptions& o, Progress& progress, char* errors) {
    // NOSIGNAL keeps libcurl from using signals, which matters because the transfers run on a
    // worker thread. `errors` must hold CURL_ERROR_SIZE bytes and outlive the perform; the callers
    // pass stack arrays.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(o.connectTimeout));
    // A transfer that moves no byte for the stall time ends.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(o.stallTimeout));
    // The xferinfo callback is called only with this progress switch turned on.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    // `progress` is read during the perform, so it must live until the perform returns.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
    if (o.proxy.host.empty()) {
        // No proxy means none: not one from the environment either.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
        return;
    }
    curl_easy_setopt(c, CURLOPT_PROXY, o.proxy.host.c_str());
    curl_easy_setopt(c, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
    // A port of 0 leaves the proxy's default port in place.
    if (o.proxy.port > 0) curl_easy_setopt(c, CURLOPT_PROXYPORT, long(o.proxy.port));
    if (o.proxy.useAuthorization) {
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, o.proxy.userName.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, o.proxy.password.c_str());
        // ANY lets libcurl choose whichever method the proxy offers.
        curl_easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
    }
}

std::string Cause(CURLcode code, const char* errors, const TransferOptions& o) {
    // Prefers the text libcurl wrote into the error buffer, and falls back to the generic text for
    // the code.
    std::string detail = errors && *errors ? errors : curl_easy_strerror(code);
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return "the server refused the login (" + detail + ")";
    case CURLE_OPERATION_TIMEDOUT:
        return Format("no answer or progress within %d seconds (", o.stallTimeout) + detail + ")";
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "cannot connect (" + detail + ")";
    default:
        return detail;
    }
}

// Removes what a broken upload left on the server; bounded in time. False
// when the server would not (upload-only accounts often may not delete).
bool DeleteRemote(const UploadJob& job, const std::string& name, const TransferOptions& o) {
    CurlHandle c(curl_easy_init());
    if (!c) return false;
    // The cleanup waits at most 5 seconds to connect or stall (30 and 60 become 5 and 5), so a
    // dead server does not hold the publish long.
    TransferOptions quick = o;
    quick.connectTimeout = std::min(o.connectTimeout, 5);
    quick.stallTimeout = std::min(o.stallTimeout, 5);
    // No callback, so OnProgress always lets this session run.
    Progress none;
    char errors[CURL_ERROR_SIZE] = {};
    SetCommon(c.get(), quick, none, errors);
    // The URL names only the root directory. With NOBODY set, libcurl logs in, sends the quoted
    // DELE and transfers no file. `name` is the same 8-bit, unescaped name the upload used.
    const std::string url = "ftp://" + HostOnly(job.host) + "/";
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_USERNAME, job.user.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PASSWORD, job.password.c_str());
    curl_easy_setopt(c.get(), CURLOPT_SERVER_RESPONSE_TIMEOUT, long(quick.stallTimeout));
    if (!o.proxy.host.empty()) curl_easy_setopt(c.get(), CURLOPT_HTTPPROXYTUNNEL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_NOBODY, 1L);
    Slist quote;
    Append(quote, "DELE " + name);
    curl_easy_setopt(c.get(), CURLOPT_QUOTE, quote.get());
    // True only when the whole session, the DELE reply included, succeeds.
    return curl_easy_perform(c.get()) == CURLE_OK;
}

}  // namespace

void InitTransfers() {
    static std::once_flag once;
    // call_once runs the global init only once, even when several threads arrive together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TransferResult UploadFile(const UploadJob& job, const TransferOptions& o, const ProgressFn& progressFn) {
    InitTransfers();
    TransferResult r;
    const std::string what = "The upload of \"" + job.remoteName + "\" to " + HostOnly(job.host) + " failed: ";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(job.localPath.c_str(), "rb"));
    if (!file) {
        r.status = TransferResult::kFailed;
        r.message = what + "cannot read " + job.localPath;
        return r;
    }
    // The size comes from seeking to the end. A failed ftell (-1) is sent as size 0 further down.
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    std::rewind(file.get());

    CurlHandle c(curl_easy_init());
    if (!c) {
        r.status = TransferResult::kFailed;
        r.message = what + "the transfer library cannot start";
        return r;
    }
    // The server's names are 8-bit text, like the form's.
    std::string remote;
    // If the conversion fails, the name is sent unchanged.
    if (!Utf8ToCp1252(job.remoteName, remote)) remote = job.remoteName;
    // Straight to the final name: many upload accounts may store but not
    // rename (or delete), and some refuse names that begin with '.'.
    char* escaped = curl_easy_escape(c.get(), remote.c_str(), int(remote.size()));
    const std::string url = "ftp://" + HostOnly(job.host) + "/" + (escaped ? escaped : "");
    curl_free(escaped);

    Progress progress{&progressFn, true};
    char errors[CURL_ERROR_SIZE] = {};
    SetCommon(c.get(), o, progress, errors);
    // This handle may speak FTP only.
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_USERNAME, job.user.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PASSWORD, job.password.c_str());
    // A control connection that stops answering ends the upload too.
    curl_easy_setopt(c.get(), CURLOPT_SERVER_RESPONSE_TIMEOUT, long(o.stallTimeout));
    // Through an HTTP proxy the control and data connections are tunnelled.
    if (!o.proxy.host.empty()) curl_easy_setopt(c.get(), CURLOPT_HTTPPROXYTUNNEL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.get(), CURLOPT_READDATA, file.get());
    curl_easy_setopt(c.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(size < 0 ? 0 : size));
    const CURLcode code = curl_easy_perform(c.get());
    // Success returns the default result: kOk with an empty message.
    if (code == CURLE_OK) return r;
    curl_off_t sent = 0;
    // The byte count is read before the handle is freed, and the upload connection is closed
    // before the delete session opens.
    curl_easy_getinfo(c.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
    c.reset();
    const bool cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    r.status = cancelled ? TransferResult::kCancelled : TransferResult::kFailed;
    r.message = cancelled ? "The upload was cancelled." : what + Cause(code, errors, o);
    // Once bytes went out, a partial file lies under the final name: it is
    // removed if the server lets us. Before that nothing of ours is there,
    // and a file of that name is someone else's.
    if (sent > 0) {
        r.message += DeleteRemote(job, remote, o) ? " The partial file was deleted from the server."
                                                  : " The partial file could not be deleted from the server.";
    }
    return r;
}

TransferResult PostForm(const std::string& url, const std::string& formData, const TransferOptions& o,
                        const ProgressFn& progressFn) {
    InitTransfers();
    TransferResult r;
    const std::string what = "The form post to the exchange service failed: ";
    CurlHandle c(curl_easy_init());
    if (!c) {
        r.status = TransferResult::kFailed;
        r.message = what + "the transfer library cannot start";
        return r;
    }
    Progress progress{&progressFn, false};
    char errors[CURL_ERROR_SIZE] = {};
    SetCommon(c.get(), o, progress, errors);
    // The post and any redirects stay on HTTP or HTTPS, with at most 5 redirects. httpStatus is
    // the status of the final answer.
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    // The size is given explicitly, and COPYPOSTFIELDS makes libcurl keep its own copy of the
    // body.
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(formData.size()));
    curl_easy_setopt(c.get(), CURLOPT_COPYPOSTFIELDS, formData.c_str());
    Slist headers;
    Append(headers, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, Discard);

    const CURLcode code = curl_easy_perform(c.get());
    // Read on every outcome; it stays 0 when no answer arrived.
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &r.httpStatus);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.status = TransferResult::kCancelled;
        r.message = "The form post was cancelled.";
    } else if (code != CURLE_OK) {
        r.status = TransferResult::kFailed;
        r.message = what + Cause(code, errors, o);
    } else if (r.httpStatus < 200 || r.httpStatus > 299) {
        r.status = TransferResult::kFailed;
        r.message = Format("The exchange service refused the form post: it answered with status %ld", r.httpStatus);
        if (r.httpStatus == 407) r.message += " (the proxy wants other credentials)";
        r.message += ".";
    }
    return r;
}

}  // namespace vx::net

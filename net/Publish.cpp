/*
 * Turns a saved design plus the exchange and proxy settings into a PublishRequest, then runs that
 * request as two transfers in order: the file upload, then the form post that announces the file.
 * MakePublishRequest returns an error text, or an empty string on success, and only a request it
 * accepted should go to RunPublish. RunPublish stops at the first failure and tags each progress
 * call with its stage. A post that fails after a good upload is marked as uploaded.
 */
#include "net/Publish.h"

#include "net/FormEncoding.h"
#include "platform/Text.h"

namespace vx::net {

int ForumIdForCategory(int index) {
    // Any index outside the table, including the -1 CategoryIndex gives for an unknown name, falls
    // back to forum 6.
    return index >= 0 && index < int(kForumTable.size()) ? kForumTable[size_t(index)] : 6;
}

// Linear, case-insensitive search; the first matching name wins.
int CategoryIndex(std::string_view name) {
    for (size_t i = 0; i < kCategoryNames.size(); ++i)
        if (EqualsNoCase(name, kCategoryNames[i])) return int(i);
    return -1;
}

std::string MakePublishRequest(const DesignInfo& design, int categoryIndex, const ExchangeSettings& exchange,
                               const ProxySettings& proxy, PublishRequest& out) {
    if (design.path.empty()) return "The design must be saved before it can be published.";
    // Reset only after the path check, so an unsaved design leaves `out` untouched, while later
    // refusals leave it partly filled.
    out = PublishRequest{};
    const std::string remote = RemoteFileName(design.path);
    if (remote.empty()) return "\"" + design.path + "\" names no file.";
    const std::string description = design.description.empty() ? kNoDescription : design.description;

    out.upload.localPath = design.path;
    out.upload.remoteName = remote;
    // The service's own host and account, with or without a proxy.
    out.upload.host = exchange.fileHost;
    out.upload.user = exchange.fileUser;
    out.upload.password = exchange.filePassword;
    out.formData = BuildFormData(ForumIdForCategory(categoryIndex), remote, exchange.memberName, design.title,
                                 description);
    // The same encoded fields travel twice: in this query string, and as the body RunPublish hands
    // to PostForm.
    out.postUrl = exchange.webAddress + kUploadPath + "?" + out.formData;

    out.options.connectTimeout = exchange.connectTimeout;
    out.options.stallTimeout = exchange.stallTimeout;
    // Only the value 1 turns the proxy on. Any other value leaves options.proxy.host empty, which
    // the transfers read as no proxy at all, not even one from the environment.
    if (proxy.useProxy == 1) {
        if (Trim(proxy.address).empty())
            return "No proxy address is set; enter one in Publish > Setup... or turn the proxy off.";
        // A negative result means the text is not a port; the message quotes the raw text as
        // typed.
        const int port = ProxyPortNumber(proxy.port);
        if (port < 0) return "The proxy port \"" + proxy.port + "\" is not a port number.";
        out.options.proxy.host = Trim(proxy.address);
        out.options.proxy.port = port;
        // Credentials are copied only when this flag is exactly 1.
        if (proxy.useAuthorization == 1) {
            out.options.proxy.useAuthorization = true;
            out.options.proxy.userName = proxy.userName;
            out.options.proxy.password = proxy.password;
        }
    }
    return {};
}

TransferResult RunPublish(const PublishRequest& request, const PublishProgressFn& progress) {
    // A missing callback counts as "go on". Each wrapper tags the byte counts with its stage, so
    // the caller can tell upload percentages from post percentages.
    const ProgressFn upload = [&](int64_t done, int64_t total) {
        return !progress || progress(PublishStage::kUpload, done, total);
    };
    TransferResult r = UploadFile(request.upload, request.options, upload);
    // A failed or cancelled upload skips the post, and `uploaded` stays false.
    if (!r.ok()) return r;
    const ProgressFn post = [&](int64_t done, int64_t total) {
        return !progress || progress(PublishStage::kPost, done, total);
    };
    r = PostForm(request.postUrl, request.formData, request.options, post);
    if (!r.ok()) {
        // The file is on the server by now, whatever became of the post.
        r.uploaded = true;
        r.message = "The design was uploaded, but the exchange service was not told about it. " + r.message;
    }
    return r;
}

}  // namespace vx::net

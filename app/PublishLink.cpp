#include "app/PublishLink.h"

DownloadWindowRunner& DownloadWindow() {
    static DownloadWindowRunner runner;
    return runner;
}

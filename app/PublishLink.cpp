/*
 * Holds the one download-window link, created on first use and shared by every caller.
 */
#include "app/PublishLink.h"

DownloadWindowLink& DownloadWindow() {
    static DownloadWindowLink link;
    return link;
}

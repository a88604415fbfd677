/*
 * Keeps the recent-file paths in memory and mirrors them to a settings store under numbered keys.
 * Add and Remove change only the in-memory list; AddDocument also writes and syncs it, while
 * ReadList and WriteList move the whole list between store and memory.
 */
#include "app/RecentFileList.h"

#include <algorithm>

#include "model/HyperOleDoc.h"
#include "platform/Settings.h"

namespace {

// Keys are one-based: index 0 is File1.
std::string Key(int i) { return "File" + std::to_string(i + 1); }

}  // namespace

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Dropping any earlier copy first keeps each path listed once, e.g. adding B to [A, B, C]
    // gives [B, A, C].
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    files_.insert(files_.begin(), path);
    if (int(files_.size()) > size_) files_.resize(size_t(size_));
}

void CRecentFileList::AddDocument(const std::string& path, vx::SettingsStore& store) {
    if (CMyDoc::IsAutoSavePath(path)) return;
    Add(path);
    WriteList(store);
    store.Sync();
}

void CRecentFileList::Remove(int index) {
    // An out-of-range index is ignored.
    if (index >= 0 && index < int(files_.size())) files_.erase(files_.begin() + index);
}

void CRecentFileList::ReadList(const vx::SettingsStore& store) {
    files_.clear();
    for (int i = 0; i < size_; ++i) {
        std::string f = store.GetProfileString(kSection, Key(i));
        // Empty and repeated entries in the store are skipped, so the list can come back shorter
        // than size_.
        if (!f.empty() && std::find(files_.begin(), files_.end(), f) == files_.end()) files_.push_back(std::move(f));
    }
}

void CRecentFileList::WriteList(vx::SettingsStore& store) const {
    // Keys past the list are removed, e.g. two files with size 4 clear File3 and File4, so a
    // shorter list leaves no stale entries.
    for (int i = 0; i < size_; ++i) {
        if (i < int(files_.size()))
            store.WriteProfileString(kSection, Key(i), files_[size_t(i)]);
        else
            store.Remove(kSection, Key(i));
    }
}

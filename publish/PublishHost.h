// What the publish dialog needs from the application: the document of the
// active design view. The main window implements it.
#pragma once

#include <optional>

#include "net/Publish.h"

class CPublishHost {
public:
    virtual ~CPublishHost() = default;
    // The active design's file, Title and Description; none without one.
    virtual std::optional<vx::net::DesignInfo> ActiveDesign() const = 0;
    virtual bool ActiveDesignModified() const = 0;
    // Saves the active design (asking for a name when it has none); false
    // when the user cancelled or the save failed (that was reported).
    virtual bool SaveActiveDesign() = 0;
    // File > Open... (the dialog's "File..." button).
    virtual void OpenDesign() = 0;
};

#pragma once

#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "pictures/ImagePackages.h"
#include "plat/core/Geometry.h"
#include "ui/BaseScene.h"
#include "ui/IconWithLabel.h"

// The list of other games, one row of icon and name each, read from "More/zzz.txt" in the
// storage folder (refreshed by the download at start) or else from the copy in the
// resources. A drag scrolls by whole rows; a tap opens the row's link. Closes to the menu (1).
class CMoreScene : public CBaseScene {
public:
    explicit CMoreScene(CSceneCallBack* owner);

    // folder + name; the empty folder stands for the resources.
    static std::string GetFileName(const std::string& folder, const std::string& name);
    // Builds the rows from folder's "zzz.txt"; the number of rows made.
    int Init(const std::string& folder);
    // Index of the first row that holds point's y; -1 for none.
    int InWhich(const plat::Point& point) const;
    // Places the rows offset points above their resting places.
    void Up(int offset);
    // Scrolls by rows (up for positive), kept within the list.
    void Move(int change);

    void OnClose() override;
    bool onKeyDown(int key) override;
    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;

    int GetRowCount() const { return int(rows.size()); }
    int GetScrollRows() const { return scrollRows; }
    int GetRowHeight() const { return rowHeight; }

private:
    void StopTouch();

    std::vector<fund::stshared_ptr<CIconWithLabel>> rows;
    int pressedRow = 0;
    plat::Point touchPoint;
    bool touching = false;
    int scrollRows = 0;
    int maxTravel = 0;
    int rowHeight = 0;
    int topY = 0;
    CImagePackages thumbs;
};

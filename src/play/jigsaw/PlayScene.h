#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "play/PlaySceneBase.h"
#include "play/jigsaw/BoardZoom.h"
#include "play/jigsaw/JigsawHelper.h"
#include "play/jigsaw/JigsawSprite.h"
#include "play/jigsaw/JigsawSpriteProxy.h"
#include "play/jigsaw/PieceMotion.h"
#include "ui/WheelTarget.h"

namespace Jigsaw {

struct SavedBoard;
struct Placement;

// The classic jigsaw: pieces with tabs are scattered over the board, dragged, joined into
// groups when dropped next to a fitting neighbour and, with piece rotation on, turned a
// quarter by a double tap. Won when a single group is left. The board may be panned. Piece
// positions are frame coordinates (y up).
class CPlayScene : public CPlaySceneBase, public CWheelTarget {
public:
    // Double taps closer than this (wall-clock milliseconds) turn the group.
    static constexpr std::uint32_t kDoubleTapMs = 500;

    // callBack is not owned and must outlive the scene.
    explicit CPlayScene(CSceneCallBack* callBack);
    ~CPlayScene() override;

    // A touch while the preview is shown only hides it. Fingers on empty space pan, two
    // pinch the zoom, a double tap there toggles between the whole board and the last zoom.
    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;
    // Zooms in (steps above 0) or out at the pointer.
    void OnWheel(const plat::Point& at, float steps) override;
    // Writes places, rotations and groups once at least two pieces are joined and the
    // picture is not complete.
    void Save() override;
    // Resumes a saved game; false (nothing changed) when the file is missing or not usable.
    bool Load() override;
    // The "rearrange" button: the preview off, the board back, the groups scattered anew.
    virtual void OnRearrange(plat::Ref* sender);
    // The "preview" button: shows or hides the whole picture.
    virtual void OnPreview(plat::Ref* sender);
    // The "edges" button: the loose edge and corner pieces laid out around the picture's
    // place, on top; pressed again, the loose pieces scattered anew. Groups stay.
    virtual void OnEdges(plat::Ref* sender);
    // The "sort" button: the loose pieces in rows by kind, corners first. Groups stay.
    virtual void OnSort(plat::Ref* sender);
    // Below the row of the "edges" and "sort" buttons too.
    plat::Rect PlayArea() const override;

    // Where the centre of grid cell (x, y) lies in the solved picture, centred on the frame.
    plat::Point GetPosition(int x, int y) const;
    // Scatters the groups over the screen, smallest on top; nothing with fewer than two.
    void Rearrange();
    // Groups by size, fewest pieces first, and drawn in that order (first on top).
    void Reorder();
    // The leader of the first group hit at p (frame point), brought to the top; null for none.
    JigsawSprite* WhichPiece(const plat::Point& p);
    // Joins the group led by piece into the first group it fits; sound plays the hit.
    bool Connect(JigsawSprite* piece, bool sound);
    // Joins the group led by child into father's, without looking where they lie.
    bool ConnectNoCheck(JigsawSprite* father, JigsawSprite* child);
    // With one group left: the picture put upright in its place and the finish shown.
    bool Check();

    // Every piece in construction order (column by column, rows from the bottom); owned by
    // the node tree.
    const std::vector<JigsawSprite*>& GetPieces() const { return pieces; }
    // One entry per group, first = drawn on top.
    const std::vector<JigsawSpriteProxy>& GetGroups() const { return groups; }
    // Leader of the group touched last; null after a join or a turn.
    const JigsawSprite* GetSelected() const { return selected; }
    bool IsRotationOn() const { return rotationOn; }
    // The board's zoom: 1 for the whole board.
    const BoardZoom& GetZoom() const { return zoom; }
    // The whole picture, a child of the scene once "preview" was pressed.
    const plat::Sprite* GetPreview() const { return preview; }

private:
    // The group hit is brought to the top and follows the finger; a double tap turns it.
    PieceTouch BeginPieceDrag(const plat::Point& framePoint) override;
    void MovePieceDrag() override;
    // Counts a move and joins the group where it fits.
    void DropPiece() override;
    // The group let go where it is.
    void CancelPieceDrag() override;

    void AddPieces();
    // The leaders of the groups that hold a grid neighbour of a piece of leader's group.
    std::unordered_set<const JigsawSprite*> NeighbourGroups(const JigsawSprite& leader) const;
    // The board's zoom and the fingers on empty space (PlaySceneZoom.cpp).
    void AttachZoom();
    bool IsOverPiece(const plat::Point& scenePoint) const;
    bool IsBoardFinger(const plat::Touch* touch) const;
    void BeginBoardFinger(plat::Touch* touch);
    // The finger holding a piece becomes a board finger; the piece goes back to where the
    // touch found it.
    void TakeBackPieceFinger();
    void FollowBoardFinger(plat::Touch* touch);
    void EndBoardFinger(plat::Touch* touch, bool lifted);
    void ZoomBoardAt(float z, const plat::Point& focus);
    void WholeBoard();
    void AddSortButtons();
    // The won picture's banner takes their place.
    void HideSortButtons();
    // Pieces that belong to no group, from the one drawn on top.
    std::vector<JigsawSprite*> LoosePieces() const;
    // The solved picture's square (scene points).
    plat::Rect PictureArea() const;
    // The placed pieces drawn on top, in order, and sent flying to their places.
    void MoveLoose(const std::vector<Placement>& placements);
    bool IsPreviewShown() const;
    // A second touch on the selected group soon after the first: true when it turned.
    bool TurnOnDoubleTap(const JigsawSprite* previous);
    // Puts a checked save onto the board.
    void Apply(const SavedBoard& board);
    // The scene's piece at a saved grid point; null when the board has none there.
    JigsawSprite* PieceAt(int x, int y);
    bool IsLeaderInList(const JigsawSprite* piece) const;
    void RemoveGroup(const JigsawSprite* leader);

    JigsawHelper jigsaw;
    // A child of the scene, null until first shown.
    plat::Sprite* preview = nullptr;
    std::vector<JigsawSpriteProxy> groups;
    JigsawSprite* selected = nullptr;
    std::vector<JigsawSprite*> pieces;
    plat::Point dragStart;
    std::uint32_t lastTap = 0;
    bool rotationOn;
    // "rotatetips", a child of the scene while rotation is on; it fades out at the win.
    plat::Sprite* rotationHint = nullptr;
    PieceMotion motion;
    // "edges" was pressed and the loose pieces not scattered since.
    bool edgesGathered = false;
    struct BoardFinger {
        int id;
        plat::Point start;
        plat::Point last;
    };
    BoardZoom zoom;
    // Fingers that began on empty space, at most two, oldest first.
    std::vector<BoardFinger> boardFingers;
    // The one board finger moved or pinched: its end is no tap.
    bool boardFingerMoved = false;
    // The touch that holds the selected piece; -1 for none.
    int pieceFinger = -1;
    // Wall-clock milliseconds of the last tap on empty space; 0 for none to pair with.
    std::uint32_t lastBoardTap = 0;
    // Children of the scene's menu, null when their frames are missing.
    plat::Node* edgesButton = nullptr;
    plat::Node* sortButton = nullptr;
};

}  // namespace Jigsaw

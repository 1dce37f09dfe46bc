/*
 * Runs a jigsaw board from setup to win. The constructor places the pieces, then restores a save
 * or scatters them; a touch lifts a group and a drop tries to join it to a neighbouring one. Two
 * lists carry the state: pieces keeps the fixed order that saving and loading rely on, while
 * groups holds just the leaders and loses an entry with each join. One entry left means the puzzle
 * is solved.
 */
#include "play/jigsaw/PlayScene.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "plat/core/Clock.h"
#include "plat/graph/Actions.h"
#include "plat/graph/Sprite.h"
#include "plat/system/Host.h"
#include "play/jigsaw/PieceReach.h"
#include "play/jigsaw/SaveBody.h"
#include "shell/Audio.h"
#include "ui/Tween.h"

namespace Jigsaw {

namespace {

constexpr float kFlightSeconds = 0.5f;

// The wall clock in milliseconds, wrapped to 32 bits as the double-tap test expects.
std::uint32_t NowMs() { return static_cast<std::uint32_t>(plat::Clock::milliseconds()); }

}  // namespace

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack)
    : CPlaySceneBase(sceneCallBack, false), jigsaw(GetRows()), rotationOn(header.extra != 0) {
    // Without a picture there are no pieces: an empty board whose buttons still work.
    (void)jigsaw.Create(GetPicName().c_str());
    AddPieces();
    AddMenuItem("rearrange", this, &CPlayScene::OnRearrange, RearrangePosition(), 3);
    AddMenuItem("preview", this, &CPlayScene::OnPreview,
                PointByEnv(buttonMargin + 2 * buttonStep, statisticsY), 3);
    AddSortButtons();
    AttachZoom();
    if (rotationOn) rotationHint = AddSprite("rotatetips", PointByEnv(160, 445), nullptr, 0);
    // Load moves and joins pieces, so they must be on the board by now. When it returns false it
    // has moved none of them, and the scatter starts from the solved places.
    if (!Load()) Rearrange();
}

CPlayScene::~CPlayScene() = default;

// Columns are the outer loop: with n = 4 and no piece missing, the piece at (2, 1) is entry 2 * 4
// + 1 = 9 of pieces. Save and Apply match places to pieces by this index, so another loop order
// would misplace the pieces of existing saves.
void CPlayScene::AddPieces() {
    const int n = GetRows();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            JigsawSprite* piece = jigsaw.At(x, y);
            if (!piece || !frameSprite) continue;
            frameSprite->addChild(piece);
            piece->setPosition(GetPosition(x, y));
            if (rotationOn) piece->SetRotation(int(lrand48() % 4) * 90);
            groups.push_back(JigsawSpriteProxy(piece));
            pieces.push_back(piece);
        }
    }
}

// With n = 3, a cell of 100 and a frame 320 wide, side is 300 and the margin 10, so columns 0, 1
// and 2 are centred at 60, 160 and 260.
plat::Point CPlayScene::GetPosition(int x, int y) const {
    const double n = GetRows();
    // Joined pieces stand a whole cell apart, and the cell is the picture's width divided by
    // n, rounded down: the solved places keep that spacing.
    const JigsawSprite* any = jigsaw.At(0, 0);
    const double side = any ? any->GetWidth() * n : double(ScaleByEnv(boardWidth));
    const double fw = frameRect.size.width;
    const double fh = frameRect.size.height;
    return plat::Point(float((fw - side) / 2 + (x + 0.5) * side / n),
                       float((fh - side) / 2 + (y + 0.5) * side / n));
}

void CPlayScene::Rearrange() {
    // One group is a solved puzzle and none an empty board; neither has anything to scatter.
    if (groups.size() < 2) return;
    // A group held meanwhile by a finger is measured at its own size.
    motion.Land();
    edgesGathered = false;
    Reorder();
    const plat::Rect area = PlayArea();
    for (JigsawSpriteProxy& group : groups) {
        JigsawSprite* leader = group.Get();
        leader->stopAllActions();
        leader->runAction(plat::MoveTo::create(kFlightSeconds, ScatterTarget(*leader, area)));
    }
}

// Small groups end on top, where large ones cannot cover them: sizes 1, 4, 2 are sorted to 1, 2, 4
// and raised in the order 4, 2, 1. The list then runs from the topmost group down, which is the
// order WhichPiece searches.
void CPlayScene::Reorder() {
    std::stable_sort(groups.begin(), groups.end());
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) it->ToFront();
}

JigsawSprite* CPlayScene::WhichPiece(const plat::Point& p) {
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (!it->Get()->IsIn(p)) continue;
        if (it != groups.begin()) {
            // Copied first because the erase invalidates the iterator. The group moves to the
            // front of both list and board, so the next search begins with what is drawn on top.
            const JigsawSpriteProxy hit = *it;
            groups.erase(it);
            groups.insert(groups.begin(), hit);
            groups.front().ToFront();
        }
        return groups.front().Get();
    }
    return nullptr;
}

bool CPlayScene::IsPreviewShown() const { return preview && preview->isVisible(); }

CPlaySceneBase::PieceTouch CPlayScene::BeginPieceDrag(const plat::Point& at) {
    // The search overwrites selected, and a double tap is judged against the piece touched before.
    // A drop without a join leaves selected set for this.
    JigsawSprite* previous = selected;
    selected = WhichPiece(at);
    if (!selected) return PieceTouch::Missed;
    dragStart = selected->getPosition();
    if (rotationOn && TurnOnDoubleTap(previous)) return PieceTouch::Spent;
    motion.Lift(*selected);
    return PieceTouch::Held;
}

bool CPlayScene::TurnOnDoubleTap(const JigsawSprite* previous) {
    const std::uint32_t now = NowMs();
    // Unsigned subtraction stays right across the 32-bit wrap: a last tap at 4294967196 and now at
    // 50 give 150 ms.
    const std::uint32_t since = now - lastTap;
    lastTap = now;
    if (!previous || previous != selected || since >= kDoubleTapMs) return false;
    selected->Rotate();
    KeepInReach(*selected, PlayArea());
    CAudio::Instance()->Slide();
    // With nothing selected, a third quick tap counts as a first one and does not turn the group
    // again.
    selected = nullptr;
    (void)Check();
    return true;
}

void CPlayScene::MovePieceDrag() {
    if (selected) {
        // The finger moves in scene points, the piece in board points.
        const plat::Point moved = touchRecord.currentPoint - touchRecord.beganPoint;
        // Measured from the start of the drag, so rounding does not build up. At zoom 2, a finger
        // 30 scene points away moves the group 15 board points.
        selected->setPosition(dragStart + moved * (1 / zoom.Zoom()));
    }
}

// Land comes before the join so that distances are taken at the group's own size. Settle comes
// last: it reads the dropped leader's new parent and places the shadow or glow where the pull back
// left the pieces.
void CPlayScene::DropPiece() {
    Move();
    motion.Land();
    // A join counts where the finger let go; only then is the group pulled back into reach.
    JigsawSprite* dropped = selected;
    const bool joined = Connect(selected, true);
    if (dropped) KeepInReach(dropped->GetParent() ? *dropped->GetParent() : *dropped, PlayArea());
    motion.Settle(joined);
    if (joined) {
        selected = nullptr;
        (void)Check();
    }
}

void CPlayScene::CancelPieceDrag() {
    motion.Land();
    motion.Settle(false);
}

// The piece must be a leader. It joins at most one group per call, even when it lies beside two,
// because after the first join it is a member itself and its entry has to leave the list.
bool CPlayScene::Connect(JigsawSprite* piece, bool sound) {
    if (!piece) return false;
    const std::unordered_set<const JigsawSprite*> near = NeighbourGroups(*piece);
    bool joined = false;
    // In the list's order, so the group that takes the piece is the one it always was.
    for (JigsawSpriteProxy& group : groups) {
        if (group.Get() != piece && near.count(group.Get()) && group.Get()->Connect(piece)) {
            joined = true;
            break;
        }
    }
    if (!joined) return false;
    if (sound) CAudio::Instance()->Hit();
    RemoveGroup(piece);
    return true;
}

// Only a group holding a grid neighbour of one of the group's pieces can join it: a drop looks
// at those few, not at every group on the board.
std::unordered_set<const JigsawSprite*> CPlayScene::NeighbourGroups(
    const JigsawSprite& leader) const {
    static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<JigsawSprite*> members;
    leader.GetAllSprites(members);
    std::unordered_set<const JigsawSprite*> near;
    for (const JigsawSprite* member : members)
        for (const auto& side : kSides) {
            const JigsawSprite* next =
                jigsaw.At(member->GetX() + side[0], member->GetY() + side[1]);
            // A group is known by its leader, so a neighbour that is a member is entered as the
            // leader it belongs to.
            if (next) near.insert(next->GetParent() ? next->GetParent() : next);
        }
    return near;
}

bool CPlayScene::IsLeaderInList(const JigsawSprite* piece) const {
    return std::any_of(groups.begin(), groups.end(),
                       [piece](const JigsawSpriteProxy& group) { return group.Get() == piece; });
}

void CPlayScene::RemoveGroup(const JigsawSprite* leader) {
    groups.erase(
        std::remove_if(groups.begin(), groups.end(),
                       [leader](const JigsawSpriteProxy& group) { return group.Get() == leader; }),
        groups.end());
}

// Joins without testing positions, for saves that already list the groups. A child named twice is
// refused the second time, as its first join took it off the list.
bool CPlayScene::ConnectNoCheck(JigsawSprite* father, JigsawSprite* child) {
    if (!father || !child || father == child) return false;
    // A member cannot take members of its own: groups stay flat.
    if (father->GetParent() || !IsLeaderInList(child)) return false;
    father->ConnectOne(child);
    RemoveGroup(child);
    return true;
}

// The leader goes to its own solved cell and is turned upright, carrying its members along as its
// children. From 270 degrees one clockwise turn reaches 0; from 90 it takes three.
bool CPlayScene::Check() {
    if (groups.size() != 1) return false;
    JigsawSprite* leader = groups.front().Get();
    // A flight still running would carry the leader away from its solved place again.
    leader->stopAllActions();
    leader->setPosition(GetPosition(leader->GetX(), leader->GetY()));
    for (int turns = 0; turns < 4 && leader->GetRotation() != 0; ++turns) leader->Rotate();
    WholeBoard();
    Tween::Fade(rotationHint, 0);
    if (frameSprite) {
        motion.Celebrate(*frameSprite, jigsaw.GetTexture(), float(ScaleByEnv(boardWidth)), *this);
    }
    ShowWin();
    HideSortButtons();
    return true;
}

void CPlayScene::OnPreview(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    if (preview) {
        preview->setVisible(!preview->isVisible());
        return;
    }
    plat::Texture* texture = jigsaw.GetTexture();
    if (!texture) return;
    preview = plat::Sprite::createWithTexture(texture);
    if (!preview) return;
    addChild(preview, 0);
    preview->setPosition(PointByEnv(160, 240));
}

void CPlayScene::OnRearrange(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    if (IsPreviewShown()) preview->setVisible(false);
    WholeBoard();
    Rearrange();
}

void CPlayScene::Save() {
    // Writes only between the first join and the last: of 9 pieces, 9 groups or 1 save nothing, 2
    // to 8 do.
    if (groups.size() < 2 || groups.size() == pieces.size()) return;
    std::vector<PiecePlace> places;
    places.reserve(pieces.size());
    for (const JigsawSprite* piece : pieces) {
        const plat::Point at = piece->GetRealPos();
        places.push_back(PiecePlace{std::int32_t(at.x), std::int32_t(at.y), piece->GetRotation()});
    }
    std::vector<JigsawConnectInfo> records;
    for (const JigsawSpriteProxy& group : groups) {
        // A single piece needs no record, since a piece that no record names stays its own group
        // on loading.
        if (group.Get()->PieceCount() < 2) continue;
        records.emplace_back();
        group.Get()->SaveConnectInfo(records.back());
    }
    WriteSave(SaveBody::Compose(GetRows(), places, records));
}

bool CPlayScene::Load() {
    const std::string path = GetSaveFileName();
    std::vector<unsigned char> bytes;
    const std::size_t limit = SaveFile::FileLength(SaveBody::MaxPlainLength(GetRows()));
    if (!SaveFile::Read(path, limit, bytes)) return false;
    const char* problem = SaveBody::Open(bytes, CEnviroment::Instance()->GetUserID(), header);
    SavedBoard board;
    if (!problem) {
        const Crypt::ByteView body(bytes.data() + SaveDataHead::kBytes,
                                   bytes.size() - SaveDataHead::kBytes);
        problem = SaveBody::Read(body, GetRows(), board);
    }
    // Checked before Apply moves anything, so a refused save leaves the pieces alone. A missing
    // child is no reason to refuse: ConnectNoCheck skips it.
    for (std::size_t k = 0; !problem && k < board.groups.size(); ++k) {
        if (!PieceAt(board.groups[k].GetFather().x, board.groups[k].GetFather().y)) {
            problem = "a group's first piece is missing from the board";
        }
    }
    if (problem) {
        plat::Host::log("saves", "%s not used: %s", path.c_str(), problem);
        return false;
    }
    Apply(board);
    header.seconds = SaveDataHead::LoadFrom(bytes.data()).seconds;
    UpdateDisplayTime();
    (void)Check();
    return true;
}

JigsawSprite* CPlayScene::PieceAt(int x, int y) { return jigsaw.At(x, y); }

// Places are set first, while each piece is still a child of the board; once joined, a member's
// position counts from its group node instead.
void CPlayScene::Apply(const SavedBoard& board) {
    for (std::size_t k = 0; k < pieces.size() && k < board.places.size(); ++k) {
        const PiecePlace& place = board.places[k];
        if (rotationOn) pieces[k]->SetRotation(place.rotation);
        pieces[k]->setPosition(float(place.x), float(place.y));
    }
    for (const JigsawConnectInfo& group : board.groups) {
        JigsawSprite* father = PieceAt(group.GetFather().x, group.GetFather().y);
        for (const Globaldef::Point& child : group.GetChildren()) {
            (void)ConnectNoCheck(father, PieceAt(child.x, child.y));
        }
    }
}

}  // namespace Jigsaw

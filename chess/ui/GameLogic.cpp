#include "GameLogic.h"

#include "MoveText.h"

namespace bw {

bool GameLogic::engineStarted = false;

void MoveHistory::append(const MoveRecord &r)
{
    records_.resize(current_); // the moves that could have been replayed are gone
    records_.push_back(r);
    current_ = records_.size();
}

bool MoveHistory::back(MoveRecord &r)
{
    if (current_ == 0)
        return false;
    r = records_[--current_];
    return true;
}

bool MoveHistory::forward(MoveRecord &r)
{
    if (current_ == records_.size())
        return false;
    r = records_[current_++];
    return true;
}

void MoveHistory::clear()
{
    records_.clear();
    current_ = 0;
}

GameLogic::GameLogic(GameView &view, ThinkerPort &thinker) : view_(view), thinker_(thinker)
{
    position_ = standardPosition();
    rebuildGrid(grid_, position_);
}

void GameLogic::startUp()
{
    settings = GameSettings{};
    thinker_.setDepth(settings.level);
    view_.setProgress(0);
    newGame(standardPosition());
}

int GameLogic::playerToMove() const
{
    return position_.sideToMove == 1 ? settings.blackPlayer : settings.redPlayer;
}

bool GameLogic::humanToMove() const
{
    const int p = playerToMove();
    return p < 0 || p > 1 || settings.playerType[p] == 0;
}

void GameLogic::setPosition(const Position &p)
{
    position_ = p;
    rebuildGrid(grid_, position_);
}

void GameLogic::addLine(const QString &line)
{
    lines_.append(line);
    view_.addMoveLine(line);
}

void GameLogic::removeLastLine()
{
    if (!lines_.isEmpty())
        lines_.removeLast();
    view_.removeLastMoveLine();
}

void GameLogic::newGame(const Position &p)
{
    thinker_.abort();
    history_.clear();
    lines_.clear();
    view_.clearMoveLines();
    moveNumber_ = 1;
    switch (settings.firstMoveMode) {
    case 0:
        settings.redPlayer = 1 - settings.redPlayer;
        settings.blackPlayer = 1 - settings.blackPlayer;
        break;
    case 1:
        settings.redPlayer = 0;
        settings.blackPlayer = 1;
        break;
    case 2:
        settings.redPlayer = 1;
        settings.blackPlayer = 0;
        break;
    default:
        break;
    }
    view_.setButtonEnabled(TakeBackButton, false);
    view_.setButtonEnabled(ReplayButton, false);
    view_.setButtonEnabled(StopButton, false);
    view_.setButtonEnabled(ComputerButton, true);
    thinking_ = false;
    setPosition(p);
    liftedSlot_ = EmptySquare;
    view_.boardChanged();
    updateStatus();
    engineStarted = false;
    if (!humanToMove())
        startThinking();
}

bool GameLogic::kingMissing()
{
    const bool redGone = position_.piece[0].x == 0 && liftedSlot_ != 0;
    const bool blackGone = position_.piece[16].x == 0 && liftedSlot_ != 16;
    if (!redGone && !blackGone)
        return false;
    view_.showMessage(QStringLiteral("已经结束."), QStringLiteral("提醒"), MessageIcon::Information);
    return true;
}

bool GameLogic::applyMove(int slot, int toX, int toY)
{
    if (kingMissing())
        return false;
    const bool dragged = slot == EmptySquare;
    int fromX, fromY;
    if (dragged) {
        if (liftedSlot_ == EmptySquare)
            return false;
        slot = liftedSlot_;
        fromX = dragOrigin_.x;
        fromY = dragOrigin_.y;
    } else {
        if (slot < 0 || slot > 31 || position_.piece[slot].x == 0)
            return false;
        fromX = position_.piece[slot].x;
        fromY = position_.piece[slot].y;
    }
    if (toX < 1 || toX > 9 || toY < 1 || toY > 10)
        return false;
    if (toX == fromX && toY == fromY)
        return false;
    if (!isLegalMove(grid_, slot, fromX, fromY, toX, toY))
        return false;

    addLine(moveListLine(moveNumber_, moveText(slot, fromX, fromY, toX, toY, grid_)));

    MoveRecord r;
    r.slot = static_cast<int8_t>(slot);
    r.fromX = static_cast<int8_t>(fromX);
    r.fromY = static_cast<int8_t>(fromY);
    r.toX = static_cast<int8_t>(toX);
    r.toY = static_cast<int8_t>(toY);
    const int target = grid_.at(toX, toY);
    r.captured = static_cast<int8_t>(target);
    if (target != EmptySquare)
        position_.piece[target].x = 0;
    history_.append(r);

    position_.piece[slot] = {static_cast<int8_t>(toX), static_cast<int8_t>(toY)};
    liftedSlot_ = EmptySquare;
    rebuildGrid(grid_, position_);
    view_.animateMove(slot, fromX, fromY, toX, toY, dragged);

    position_.sideToMove = 1 - position_.sideToMove;
    view_.setButtonEnabled(TakeBackButton, true);
    view_.setButtonEnabled(ReplayButton, false);
    view_.setButtonEnabled(StopButton, false);
    thinking_ = false;
    ++moveNumber_;
    updateStatus();
    if (!humanToMove())
        startThinking();
    return true;
}

void GameLogic::startThinking()
{
    if (kingMissing())
        return;
    engineStarted = true;
    thinker_.start(position_);
    thinking_ = true;
    view_.setButtonEnabled(StopButton, true);
    updateStatus();
}

bool GameLogic::sideHasNoMove() const
{
    static SearchState s; // large; the window thread is the only user
    s.load(position_);
    s.moveCount[0] = 0;
    generateMoves(s, 0);
    return s.moveCount[0] == 0;
}

void GameLogic::timerTick()
{
    if (!thinking_)
        return;
    view_.setProgress(thinker_.progress());
    if (thinker_.isResultReady() && thinking_) {
        Move m;
        if (thinker_.takeResult(position_, m)) {
            view_.setProgress(0);
            if (!applyMove(m.slot, m.x, m.y)) {
                // A side without any move would get the same empty answer for ever: end the game.
                if (m.isNull() && sideHasNoMove()) {
                    thinking_ = false;
                    view_.setButtonEnabled(StopButton, false);
                    updateStatus();
                    view_.showMessage(position_.sideToMove == 0 ? QStringLiteral("红方无棋可走，本局结束.")
                                                                : QStringLiteral("黑方无棋可走，本局结束."),
                                      QStringLiteral("提醒"), MessageIcon::Information);
                    return;
                }
                startThinking();
            }
        }
    }
}

void GameLogic::computerButton()
{
    if (!engineStarted) {
        engineStarted = true;
        position_.sideToMove = 1;
    }
    if (!thinking_)
        startThinking();
}

void GameLogic::stop()
{
    if (!thinking_)
        return;
    thinker_.abort();
    thinking_ = false;
    view_.setButtonEnabled(StopButton, false);
    updateStatus();
    view_.setProgress(0);
}

void GameLogic::takeBack()
{
    MoveRecord r;
    if (!history_.back(r))
        return;
    --moveNumber_;
    view_.setProgress(0);
    if (liftedSlot_ != EmptySquare)
        cancelDrag();
    if (r.captured != EmptySquare)
        position_.piece[r.captured] = {r.toX, r.toY};
    view_.setButtonEnabled(ReplayButton, true);
    if (history_.atStart())
        view_.setButtonEnabled(TakeBackButton, false);
    position_.piece[r.slot] = {r.fromX, r.fromY};
    rebuildGrid(grid_, position_);
    view_.animateMove(r.slot, r.toX, r.toY, r.fromX, r.fromY, false);
    position_.sideToMove = 1 - position_.sideToMove;
    removeLastLine();
    thinking_ = false;
    updateStatus();
    view_.setButtonEnabled(StopButton, false);
}

void GameLogic::replay()
{
    MoveRecord r;
    if (!history_.forward(r))
        return;
    view_.setButtonEnabled(TakeBackButton, true);
    if (history_.atEnd())
        view_.setButtonEnabled(ReplayButton, false);
    addLine(moveListLine(moveNumber_, moveText(r.slot, r.fromX, r.fromY, r.toX, r.toY, grid_)));
    if (r.captured != EmptySquare)
        position_.piece[r.captured].x = 0;
    position_.sideToMove = 1 - position_.sideToMove;
    position_.piece[r.slot] = {r.toX, r.toY};
    rebuildGrid(grid_, position_);
    view_.animateMove(r.slot, r.fromX, r.fromY, r.toX, r.toY, false);
    ++moveNumber_;
    updateStatus();
}

void GameLogic::backToLine(int index)
{
    if (index < 0)
        return;
    while (moveNumber_ > index + 1 && !history_.atStart())
        takeBack();
}

QString GameLogic::statusText() const
{
    const int p = playerToMove();
    const bool computer = p >= 0 && p <= 1 && settings.playerType[p] == 1;
    const QString player = computer ? QString::asprintf("电脑%d级", settings.level) : QStringLiteral("人");
    QString text = QStringLiteral("第%1步-%2方-棋手%3(%4)")
                       .arg(moveNumber_)
                       .arg(position_.sideToMove == 1 ? QStringLiteral("黑") : QStringLiteral("红"))
                       .arg(p + 1)
                       .arg(player);
    if (thinking_) {
        text += QStringLiteral("  [Thinking ...]");
    } else {
        if (redInDanger_ || blackInDanger_)
            text += QStringLiteral("  将军!");
        if (redInDanger_)
            text += QStringLiteral(" 红方危险!");
        if (blackInDanger_)
            text += QStringLiteral(" 黑方危险!");
    }
    return text;
}

void GameLogic::updateStatus()
{
    blackInDanger_ = kingAttacked(grid_, position_, 0);
    redInDanger_ = kingAttacked(grid_, position_, 1);
    view_.setCaption(statusText());
}

bool GameLogic::beginDrag(int x, int y)
{
    if (liftedSlot_ != EmptySquare || thinking_ || !humanToMove())
        return false;
    if (x < 1 || x > 9 || y < 1 || y > 10)
        return false;
    const int slot = grid_.at(x, y);
    if (slot == EmptySquare || pieceColour(slot) != position_.sideToMove)
        return false;
    dragOrigin_ = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    liftedSlot_ = slot;
    position_.piece[slot].x = 0;
    rebuildGrid(grid_, position_);
    return true;
}

void GameLogic::cancelDrag()
{
    if (liftedSlot_ == EmptySquare)
        return;
    const int slot = liftedSlot_;
    position_.piece[slot] = dragOrigin_;
    liftedSlot_ = EmptySquare;
    rebuildGrid(grid_, position_);
    view_.animateMove(slot, dragOrigin_.x, dragOrigin_.y, dragOrigin_.x, dragOrigin_.y, true);
}

void GameLogic::beforeSettingsDialog()
{
    thinking_ = false;
    view_.setButtonEnabled(StopButton, false);
}

void GameLogic::applySettingsDialog(const GameSettings &s)
{
    settings.firstMoveMode = s.firstMoveMode;
    settings.playerType[0] = s.playerType[0];
    settings.playerType[1] = s.playerType[1];
    settings.level = s.level;
    thinker_.setDepth(settings.level);
    updateStatus();
}

void GameLogic::beforeParamsDialog()
{
    thinker_.abort();
    thinking_ = false;
    updateStatus();
}

} // namespace bw

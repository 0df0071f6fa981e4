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

GameLogic::GameLogic(GameView &view, ThinkerPort &thinker)
    : view_(view), thinker_(thinker), board_(makeBoard(standardPosition()))
{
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
    return board_.position.sideToMove == 1 ? settings.blackPlayer : settings.redPlayer;
}

bool GameLogic::humanToMove() const
{
    const int p = playerToMove();
    return p < 0 || p > 1 || settings.playerType[p] == 0;
}

void GameLogic::setPosition(const Position &p) { board_ = makeBoard(p); }

void GameLogic::showLines() { view_.showMoveLines(lines_, currentLine()); }

const MoveRecord *GameLogic::lastMove() const
{
    return history_.place() > 0 ? &history_.at(history_.place() - 1) : nullptr;
}

int GameLogic::winner() const
{
    if (board_.position.piece[16].x == 0 && liftedSlot_ != 16)
        return 0;
    if (board_.position.piece[0].x == 0 && liftedSlot_ != 0)
        return 1;
    return -1;
}

Position GameLogic::standingPosition() const
{
    Position p = board_.position;
    if (liftedSlot_ != EmptySquare)
        p.piece[liftedSlot_] = dragOrigin_;
    return p;
}

void GameLogic::newGame(const Position &p)
{
    resetGame(p);
    if (!humanToMove())
        startThinking();
}

bool GameLogic::loadGame(const Position &start, const std::vector<MoveRecord> &moves)
{
    // Check every move on a copy first, so that a bad game changes nothing.
    Board q = makeBoard(start);
    std::vector<MoveRecord> records;
    QStringList lines;
    for (const MoveRecord &m : moves) {
        const Position &p = q.position;
        if (p.piece[0].x == 0 || p.piece[16].x == 0)
            return false; // nothing is played after a king has fallen
        if (m.fromX < 1 || m.fromX > 9 || m.fromY < 1 || m.fromY > 10 || m.toX < 1 || m.toX > 9 || m.toY < 1 ||
            m.toY > 10 || (m.fromX == m.toX && m.fromY == m.toY))
            return false;
        const int slot = q.grid.at(m.fromX, m.fromY);
        if (slot == EmptySquare || pieceColour(slot) != p.sideToMove ||
            !isLegalMove(q.grid, slot, m.fromX, m.fromY, m.toX, m.toY))
            return false;
        lines.append(moveListLine(static_cast<int>(records.size()) + 1,
                                  moveText(slot, m.fromX, m.fromY, m.toX, m.toY, q.grid)));
        records.push_back(applyMove(q, slot, m.toX, m.toY));
    }
    resetGame(start);
    for (const MoveRecord &r : records)
        history_.append(r);
    lines_ = lines;
    moveNumber_ = static_cast<int>(records.size()) + 1;
    board_ = q;
    engineStarted = true; // the game is under way: 电脑 plays the side to move
    view_.setButtonEnabled(TakeBackButton, !records.empty());
    view_.boardChanged();
    showLines();
    updateStatus();
    return true;
}

void GameLogic::resetGame(const Position &p)
{
    thinker_.abort();
    history_.clear();
    lines_.clear();
    start_ = p;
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
    showLines();
    updateStatus();
    engineStarted = false;
}

bool GameLogic::kingMissing()
{
    const bool redGone = board_.position.piece[0].x == 0 && liftedSlot_ != 0;
    const bool blackGone = board_.position.piece[16].x == 0 && liftedSlot_ != 16;
    if (!redGone && !blackGone)
        return false;
    view_.showMessage(QStringLiteral("已经结束."), QStringLiteral("提醒"), MessageIcon::Information);
    return true;
}

bool GameLogic::playMove(int slot, int toX, int toY)
{
    if (kingMissing())
        return false;
    const bool dragged = slot == EmptySquare;
    Square from;
    if (dragged) {
        if (liftedSlot_ == EmptySquare)
            return false;
        slot = liftedSlot_;
        from = dragOrigin_;
    } else {
        if (slot < 0 || slot > 31 || board_.position.piece[slot].x == 0)
            return false;
        from = board_.position.piece[slot];
    }
    if (toX < 1 || toX > 9 || toY < 1 || toY > 10)
        return false;
    if (toX == from.x && toY == from.y)
        return false;
    if (!isLegalMove(board_.grid, slot, from.x, from.y, toX, toY))
        return false;

    const QString text = moveText(slot, from.x, from.y, toX, toY, board_.grid);
    lines_ = lines_.mid(0, static_cast<int>(history_.place())); // the moves that could have been replayed go
    lines_.append(moveListLine(moveNumber_, text));

    if (dragged)
        putBackLifted();
    const MoveRecord r = applyMove(board_, slot, toX, toY);
    history_.append(r);
    view_.animateMove(slot, from.x, from.y, toX, toY, dragged);

    view_.setButtonEnabled(TakeBackButton, true);
    view_.setButtonEnabled(ReplayButton, false);
    view_.setButtonEnabled(StopButton, false);
    thinking_ = false;
    ++moveNumber_;
    showLines();
    updateStatus();
    if (r.captured == 0 || r.captured == 16)
        announceWinner(text, slot);
    else if (!humanToMove())
        startThinking();
    return true;
}

void GameLogic::announceWinner(const QString &text, int slot)
{
    const bool redWon = winner() == 0;
    QString how = QStringLiteral("%1%2 吃掉了%3。")
                      .arg(redWon ? QStringLiteral("红方") : QStringLiteral("黑方"), text,
                           redWon ? QStringLiteral("黑将") : QStringLiteral("红帅"));
    if (pieceType(slot) == 0)
        how += QStringLiteral("\n(将帅不能在同一条线上直接相对。)");
    view_.showMessage((redWon ? QStringLiteral("红方胜!\n\n") : QStringLiteral("黑方胜!\n\n")) + how,
                      QStringLiteral("本局结束"), MessageIcon::Information);
}

void GameLogic::startThinking()
{
    if (kingMissing())
        return;
    engineStarted = true;
    request_ = thinker_.start(board_.position);
    thinking_ = true;
    view_.setButtonEnabled(StopButton, true);
    updateStatus();
}

bool GameLogic::sideHasNoMove() const
{
    MoveList list;
    generateMoves(board_, list);
    return list.count == 0;
}

void GameLogic::engineNews(const ThinkerNews &news)
{
    if (!thinking_ || news.request != request_)
        return;
    view_.setProgress(news.progress);
    if (!news.answered || !(news.asked == board_.position))
        return;
    view_.setProgress(0);
    const Move m = news.move;
    if (playMove(m.slot, m.x, m.y))
        return;
    // A side without any move would get the same empty answer for ever: end the game.
    if (m.isNull() && sideHasNoMove()) {
        thinking_ = false;
        view_.setButtonEnabled(StopButton, false);
        updateStatus();
        view_.showMessage(board_.position.sideToMove == 0 ? QStringLiteral("红方无棋可走，本局结束.")
                                                          : QStringLiteral("黑方无棋可走，本局结束."),
                          QStringLiteral("提醒"), MessageIcon::Information);
        return;
    }
    startThinking();
}

void GameLogic::computerButton()
{
    if (!engineStarted) {
        engineStarted = true;
        board_.position.sideToMove = 1;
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
    view_.setButtonEnabled(ReplayButton, true);
    if (history_.atStart())
        view_.setButtonEnabled(TakeBackButton, false);
    undoMove(board_, r);
    view_.animateMove(r.slot, r.toX, r.toY, r.fromX, r.fromY, false);
    showLines();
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
    applyMove(board_, r.slot, r.toX, r.toY);
    view_.animateMove(r.slot, r.fromX, r.fromY, r.toX, r.toY, false);
    ++moveNumber_;
    showLines();
    updateStatus();
}

void GameLogic::showMove(int index)
{
    if (index < -1 || index >= static_cast<int>(history_.size()))
        return;
    while (currentLine() > index && !history_.atStart())
        takeBack();
    while (currentLine() < index && !history_.atEnd())
        replay();
}

QString GameLogic::statusText() const
{
    const int p = playerToMove();
    const bool computer = p >= 0 && p <= 1 && settings.playerType[p] == 1;
    const QString player = computer ? QString::asprintf("电脑%d级", settings.level) : QStringLiteral("人");
    const int w = winner();
    if (w >= 0)
        return QStringLiteral("第%1步-本局结束-%2").arg(moveNumber_).arg(w == 0 ? QStringLiteral("红方胜")
                                                                              : QStringLiteral("黑方胜"));
    QString text = QStringLiteral("第%1步-%2方-棋手%3(%4)")
                       .arg(moveNumber_)
                       .arg(board_.position.sideToMove == 1 ? QStringLiteral("黑") : QStringLiteral("红"))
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
    blackInDanger_ = kingAttacked(board_.grid, board_.position, 0);
    redInDanger_ = kingAttacked(board_.grid, board_.position, 1);
    view_.setCaption(statusText());
    view_.marksChanged();
}

bool GameLogic::beginDrag(int x, int y)
{
    if (liftedSlot_ != EmptySquare || thinking_ || !humanToMove())
        return false;
    if (x < 1 || x > 9 || y < 1 || y > 10)
        return false;
    const int slot = board_.grid.at(x, y);
    if (slot == EmptySquare || pieceColour(slot) != board_.position.sideToMove)
        return false;
    // The lifted piece is off the board until it is dropped or put back.
    dragOrigin_ = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    liftedSlot_ = slot;
    board_.position.piece[slot].x = 0;
    board_.grid.at(x, y) = EmptySquare;
    return true;
}

void GameLogic::putBackLifted()
{
    board_.position.piece[liftedSlot_] = dragOrigin_;
    board_.grid.at(dragOrigin_.x, dragOrigin_.y) = liftedSlot_;
    liftedSlot_ = EmptySquare;
}

void GameLogic::cancelDrag()
{
    if (liftedSlot_ == EmptySquare)
        return;
    const int slot = liftedSlot_;
    putBackLifted();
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

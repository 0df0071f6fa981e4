#include "Dialogs.h"

#include "BoardGeometry.h"
#include "BoardView.h"
#include "FileDialogs.h"
#include "IconButton.h"
#include "PieceArt.h"
#include "Paths.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace bw {

namespace {

// Dialog units of the dialogs' 10-point system font, in pixels.
int du(double v) { return static_cast<int>(v * 2 + 0.5); }
QRect duRect(double x, double y, double w, double h) { return QRect(du(x), du(y), du(w), du(h)); }

QFont dialogFont()
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(10);
    return f;
}

IconButton *button(QWidget *parent, const QString &caption, int id, QRect geometry)
{
    auto *b = new IconButton(caption, parent);
    b->setObjectName(QStringLiteral("IconButton%1").arg(id));
    b->setGeometry(geometry);
    return b;
}

const QString RecordFilter = QStringLiteral("棋谱 (*.ccr)");

} // namespace

// ---------------------------------------------------------------- settings

SettingsDialog::SettingsDialog(const GameSettings &current, QWidget *parent) : QDialog(parent), base_(current)
{
    setWindowTitle(QStringLiteral("设置-象棋"));
    setObjectName(QStringLiteral("SettingsDialog"));
    setFont(dialogFont());
    setFixedSize(du(128), du(136));

    auto *group = new QGroupBox(QStringLiteral("谁先行"), this);
    group->setGeometry(duRect(25, 48, 77, 59));
    group->hide();
    auto *modes = new QButtonGroup(this);
    mode_[0] = new QRadioButton(QStringLiteral("轮流"), this);
    mode_[0]->setGeometry(duRect(34, 57, 40, 10));
    mode_[1] = new QRadioButton(QStringLiteral("电脑先行(黑)"), this);
    mode_[1]->setGeometry(duRect(33, 67, 75, 10));
    mode_[2] = new QRadioButton(QStringLiteral("让我先行(红)"), this);
    mode_[2]->setGeometry(duRect(33, 85, 75, 10));
    mode_[2]->hide();
    for (int i = 0; i < 3; ++i) {
        mode_[i]->setObjectName(QStringLiteral("radio%1").arg(1011 + i));
        modes->addButton(mode_[i], i);
    }
    auto *label = new QLabel(QStringLiteral("棋手1等级:"), this);
    label->setGeometry(duRect(30, 7, 60, 12));
    level_ = new QSpinBox(this);
    level_->setObjectName(QStringLiteral("level1015"));
    level_->setGeometry(duRect(48, 21, 36, 14));
    // 1 to 4 are the designed levels; 5 and 6 search deeper.
    level_->setRange(1, MaxLevel);
    // Only the arrows change the level, so it stays within range.
    level_->findChild<QLineEdit *>()->setReadOnly(true);

    // Present but not shown, as the dialog always had them.
    auto *p1 = new QButtonGroup(this);
    auto *p2 = new QButtonGroup(this);
    const char16_t *names[2] = {u"人", u"电脑"};
    for (int i = 0; i < 2; ++i) {
        player1_[i] = new QRadioButton(QString::fromUtf16(names[i]), this);
        player1_[i]->hide();
        p1->addButton(player1_[i], i);
        player2_[i] = new QRadioButton(QString::fromUtf16(names[i]), this);
        player2_[i]->hide();
        p2->addButton(player2_[i], i);
    }
    auto *defaults = button(this, QStringLiteral("设为默认"), 1019, duRect(50, 102, 36, 14));
    defaults->hide();
    connect(defaults, &QPushButton::clicked, this, &SettingsDialog::setDefaults);

    auto *ok = button(this, QStringLiteral("确定"), 1, duRect(19, 115, 40, 14));
    auto *cancel = button(this, QStringLiteral("取消"), 2, duRect(73, 115, 36, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    load(current);
}

void SettingsDialog::load(const GameSettings &s)
{
    if (s.firstMoveMode >= 0 && s.firstMoveMode <= 2)
        mode_[s.firstMoveMode]->setChecked(true);
    player1_[s.playerType[0] == 1 ? 1 : 0]->setChecked(true);
    player2_[s.playerType[1] == 1 ? 1 : 0]->setChecked(true);
    level_->setValue(s.level);
}

void SettingsDialog::setDefaults()
{
    GameSettings s = base_;
    s.firstMoveMode = 1;
    s.playerType[0] = 0;
    s.playerType[1] = 1;
    s.level = 2;
    load(s);
}

GameSettings SettingsDialog::values() const
{
    GameSettings s = base_;
    for (int i = 0; i < 3; ++i)
        if (mode_[i]->isChecked())
            s.firstMoveMode = i;
    s.playerType[0] = player1_[1]->isChecked() ? 1 : 0;
    s.playerType[1] = player2_[1]->isChecked() ? 1 : 0;
    s.level = level_->value();
    return s;
}

// ---------------------------------------------------------------- engine parameters

ParamsDialog::ParamsDialog(const ThinkerParams &current, QWidget *parent) : QDialog(parent), values_(current)
{
    setWindowTitle(QStringLiteral("设置参数"));
    setObjectName(QStringLiteral("ParamsDialog"));
    setFont(dialogFont());
    setFixedSize(du(196), du(149));

    struct Group { const char16_t *title; double x, w, h; };
    const Group groups[] = {{u"参数1", 9, 47, 111}, {u"参数2", 82, 47, 111}, {u"过河兵", 140, 47, 100}};
    for (const Group &g : groups) {
        auto *box = new QGroupBox(QString::fromUtf16(g.title), this);
        box->setGeometry(duRect(g.x, 6, g.w, g.h));
    }
    const char16_t *rows[] = {u"士", u"象", u"马", u"车", u"炮", u"兵"};
    for (int r = 0; r < 6; ++r) {
        auto *l = new QLabel(QString::fromUtf16(rows[r]), this);
        l->setGeometry(duRect(65, 19 + 16 * r + 2, 12, 10));
    }
    struct Field { int param, id; double x, y; };
    const Field fields[] = {
        {1, 1011, 17, 19},  {2, 1029, 17, 35},  {3, 1031, 17, 51},  {4, 1033, 17, 67},  {5, 1035, 17, 83},
        {6, 1037, 17, 99},  {8, 1039, 90, 19},  {9, 1041, 90, 35},  {10, 1043, 90, 51}, {11, 1045, 90, 67},
        {12, 1047, 90, 83}, {13, 1049, 90, 99}, {14, 1057, 148, 20}, {15, 1059, 148, 36}, {16, 1061, 148, 52},
        {17, 1063, 148, 68}, {18, 1069, 148, 84}};
    for (const Field &f : fields) {
        auto *e = new QLineEdit(QString::number(current.at(f.param)), this);
        e->setObjectName(QStringLiteral("edit%1").arg(f.id));
        e->setGeometry(duRect(f.x, f.y, 27, 13));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
        e->setAlignment(Qt::AlignRight);
        fields_[f.param] = e;
        // The up-down beside each field steps within 1 to 1000.
        for (int dir : {1, -1}) {
            auto *b = new QToolButton(this);
            b->setArrowType(dir > 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setGeometry(du(f.x + 27), du(f.y) + (dir > 0 ? 0 : du(6.5)), du(6), du(6.5));
            b->setAutoRepeat(true);
            connect(b, &QToolButton::clicked, this, [e, dir] {
                bool ok = false;
                int v = e->text().toInt(&ok);
                if (!ok)
                    v = 1;
                e->setText(QString::number(std::clamp(v + dir, 1, 1000)));
            });
        }
    }
    auto *note = new QLabel(QStringLiteral("注意:改动这些数据可能有不良后果\n要恢复默认数据请看帮助。"), this);
    note->setGeometry(duRect(7, 121, 133, 22));
    auto *ok = button(this, QStringLiteral("OK"), 1015, duRect(140, 111, 47, 14));
    auto *cancel = button(this, QStringLiteral("Cancel"), 2, duRect(140, 128, 47, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ParamsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit *ParamsDialog::field(int param) const { return param >= 0 && param < ThinkerParams::Count ? fields_[param] : nullptr; }

bool ParamsDialog::validate(QString &message, QLineEdit **bad)
{
    ThinkerParams v = values_;
    for (int i = 0; i < ThinkerParams::Count; ++i) {
        if (!fields_[i])
            continue;
        bool ok = false;
        const int value = fields_[i]->text().trimmed().toInt(&ok);
        if (!ok || value < 0 || value > 1000) {
            message = QStringLiteral("请输入一个介于 0 和 1000 之间的整数。");
            if (bad)
                *bad = fields_[i];
            return false;
        }
        v.at(i) = value;
    }
    values_ = v;
    return true;
}

void ParamsDialog::accept()
{
    QString message;
    QLineEdit *bad = nullptr;
    if (!validate(message, &bad)) {
        QMessageBox::warning(this, windowTitle(), message);
        if (bad) {
            bad->setFocus();
            bad->selectAll();
        }
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- set-up

SetupDialog::SetupDialog(const Position &current, QWidget *parent) : QDialog(parent), built_(current)
{
    setWindowTitle(QStringLiteral("摆局-象棋"));
    setObjectName(QStringLiteral("SetupDialog"));
    setFont(dialogFont());
    mainSide_ = current.sideToMove;
    board_.loadSetup(current);
    board_.firstSide = mainSide_;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *menuBar = new QMenuBar(this);
    outer->setMenuBar(menuBar);
    auto *area = new QWidget(this);
    area->setFixedSize(du(205), du(170));
    outer->addWidget(area);

    view_ = new BoardView(area);
    view_->setObjectName(QStringLiteral("setupBoard"));
    view_->move(0, 0);
    view_->setKindSource([this](int x, int y) { return board_.kindAt(x, y); });
    connect(view_, &BoardView::boardPressed, this, [this](QPoint pos, Qt::MouseButton) {
        popupAt(pos, view_->mapToGlobal(view_->toWidget(pos)));
    });

    struct Btn { const char16_t *caption; int id; double y; };
    const Btn btns[] = {{u"确定", SetupOkCommand, 7},        {u"取消", SetupCancelCommand, 24},
                        {u"清除", ClearBoardCommand, 41},    {u"标准", StandardBoardCommand, 58},
                        {u"打开", OpenRecordCommand, 75},    {u"保存", SaveRecordCommand, 92}};
    for (const Btn &b : btns) {
        auto *w = button(area, QString::fromUtf16(b.caption), b.id, duRect(155, b.y, 43, 14));
        const int id = b.id;
        connect(w, &QPushButton::clicked, this, [this, id] { runCommand(id); });
    }
    QMenu *file = menuBar->addMenu(QStringLiteral("文件(&F)"));
    struct Item { const char16_t *text; int id; };
    const Item items[] = {{u"清除(&N)", ClearBoardCommand}, {u"标准(&B)", StandardBoardCommand},
                          {u"打开(&O)", OpenRecordCommand}, {u"保存(&S)", SaveRecordCommand},
                          {nullptr, 0},                    {u"确定(&O)", SetupOkCommand},
                          {nullptr, 0},                    {u"取消(&C)", SetupCancelCommand}};
    for (const Item &it : items) {
        if (!it.text) {
            file->addSeparator();
            continue;
        }
        const int id = it.id;
        file->addAction(QString::fromUtf16(it.text), this, [this, id] { runCommand(id); });
    }

    auto *group = new QGroupBox(QStringLiteral("谁先走?"), area);
    group->setGeometry(duRect(155, 111, 43, 52));
    red_ = new QRadioButton(QStringLiteral("红"), area);
    red_->setObjectName(QStringLiteral("radio1021"));
    red_->setGeometry(duRect(165, 126, 28, 10));
    black_ = new QRadioButton(QStringLiteral("黑"), area);
    black_->setObjectName(QStringLiteral("radio1022"));
    black_->setGeometry(duRect(165, 143, 28, 10));
    showFirstSide();
    refresh();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void SetupDialog::runCommand(int id)
{
    switch (id) {
    case SetupOkCommand:
        if (confirm())
            accept();
        break;
    case SetupCancelCommand:
        reject();
        break;
    case ClearBoardCommand:
        board_.clearToKings();
        refresh();
        break;
    case StandardBoardCommand:
        board_.standard();
        refresh();
        break;
    case OpenRecordCommand: {
        const QString path = chooseFileToOpen(this, QStringLiteral("打开棋谱"), RecordFilter);
        if (!path.isEmpty())
            openFile(path);
        break;
    }
    case SaveRecordCommand: {
        readRadios();
        QString message;
        if (!board_.buildPosition(message)) {
            showMessage(message, QStringLiteral("错误"), false);
            break;
        }
        const QString path = chooseFileToSave(this, QStringLiteral("保存棋谱"), QStringLiteral("未命名.ccr"),
                                              RecordFilter, {QStringLiteral("ccr")});
        if (!path.isEmpty())
            saveFile(path);
        break;
    }
    default:
        break;
    }
}

void SetupDialog::refresh()
{
    view_->repaintAll();
}

void SetupDialog::showFirstSide()
{
    (board_.firstSide == 1 ? black_ : red_)->setChecked(true);
}

void SetupDialog::readRadios() { board_.firstSide = black_->isChecked() ? 1 : 0; }

bool SetupDialog::confirm()
{
    readRadios();
    QString message;
    const auto p = board_.buildPosition(message);
    if (!p) {
        showMessage(message, QStringLiteral("错误"), false);
        return false;
    }
    built_ = *p;
    return true;
}

bool SetupDialog::openFile(const QString &path)
{
    const RecordRead r = readRecord(path);
    if (!r.opened) {
        showMessage(refusalText(path, r.refusal), QStringLiteral("错误"), true);
        return false;
    }
    if (!isValidPosition(r.position)) {
        showMessage(notARecordText(path), QStringLiteral("错误"), true);
        return false;
    }
    // The record's own side to move is not used: the radio shows the main game's.
    board_.loadSetup(r.position);
    board_.firstSide = mainSide_;
    showFirstSide();
    refresh();
    return true;
}

bool SetupDialog::saveFile(const QString &path)
{
    readRadios();
    QString message;
    const auto p = board_.buildPosition(message);
    if (!p) {
        showMessage(message, QStringLiteral("错误"), false);
        return false;
    }
    if (writeRecord(path, *p))
        return true;
    showMessage(QStringLiteral("不能保存\"%1\"").arg(path), QStringLiteral("错误"), true);
    return false;
}

void SetupDialog::placeFromMenu(int commandId, int x, int y)
{
    // Kind 0..13 of each placing command (0 帅 .. 6 兵 red, 7 将 .. 13 卒 black).
    static const QHash<int, int> kinds = {
        {PlaceRedKing, 0},   {PlaceRedAdvisor, 1},   {PlaceRedElephant, 2},   {PlaceRedHorse, 3},
        {PlaceRedChariot, 4}, {PlaceRedCannon, 5},   {PlaceRedPawn, 6},       {PlaceBlackKing, 7},
        {PlaceBlackAdvisor, 8}, {PlaceBlackElephant, 9}, {PlaceBlackHorse, 10}, {PlaceBlackChariot, 11},
        {PlaceBlackCannon, 12}, {PlaceBlackPawn, 13}};
    if (commandId == RemovePieceCommand)
        board_.remove(x, y);
    else if (kinds.contains(commandId))
        board_.place(kinds.value(commandId), x, y);
    view_->repaintAll();
}

void SetupDialog::popupAt(QPoint boardPos, QPoint globalPos)
{
    const auto sq = squareAtBoardPoint(boardPos.x(), boardPos.y());
    if (!sq)
        return;
    const int x = sq->x, y = sq->y;
    QMenu menu(this);
    struct Item { const char16_t *text; int id; };
    const Item red[] = {{u"兵(&B)", PlaceRedPawn},      {u"炮(&P)", PlaceRedCannon},  {u"车(&J)", PlaceRedChariot},
                        {u"马(&M)", PlaceRedHorse},     {u"相(&X)", PlaceRedElephant}, {u"仕(&S)", PlaceRedAdvisor},
                        {u"帅(&K)", PlaceRedKing}};
    const Item black[] = {{u"卒(&B)", PlaceBlackPawn},  {u"炮(&P)", PlaceBlackCannon},   {u"车(&J)", PlaceBlackChariot},
                          {u"马(&M)", PlaceBlackHorse}, {u"象(&X)", PlaceBlackElephant}, {u"士(&S)", PlaceBlackAdvisor},
                          {u"将(&K)", PlaceBlackKing}};
    auto fill = [&](QMenu *m, const Item *items) {
        for (int i = 0; i < 7; ++i) {
            const int id = items[i].id;
            m->addAction(QString::fromUtf16(items[i].text), this, [this, id, x, y] { placeFromMenu(id, x, y); });
        }
    };
    fill(menu.addMenu(QStringLiteral("红方棋子(&R)")), red);
    fill(menu.addMenu(QStringLiteral("黑方棋子(&B)")), black);
    menu.addSeparator();
    QAction *del = menu.addAction(QStringLiteral("删除(&D)"), this, [this, x, y] { placeFromMenu(RemovePieceCommand, x, y); });
    del->setEnabled(board_.kindAt(x, y) >= 0);
    menu.addSeparator();
    menu.addAction(QStringLiteral("取消"));
    menu.exec(globalPos);
}

void SetupDialog::showMessage(const QString &text, const QString &caption, bool stop)
{
    if (quiet_) {
        messages_.append(caption + QLatin1Char('|') + text);
        return;
    }
    QMessageBox box(stop ? QMessageBox::Critical : QMessageBox::Information, caption, text, QMessageBox::Ok, this);
    box.exec();
}

QStringList SetupDialog::takeMessages()
{
    QStringList m = messages_;
    messages_.clear();
    return m;
}

// ---------------------------------------------------------------- pages

bool openShippedPage(const QString &page, const QString &anchor, QWidget *parent)
{
    const QString path = kl::programFile(page);
    if (!QFileInfo::exists(path))
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    if (!qEnvironmentVariableIsSet("KL_NO_DESKTOP_OPEN") && QDesktopServices::openUrl(url))
        return true;
    // No browser on this desktop: show the page ourselves.
    auto *dlg = new QDialog(parent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setObjectName(QStringLiteral("PageWindow"));
    auto *layout = new QVBoxLayout(dlg);
    auto *view = new QTextBrowser(dlg);
    view->setOpenLinks(true);
    view->setSource(url);
    layout->addWidget(view);
    dlg->setWindowTitle(view->documentTitle());
    dlg->resize(640, 560);
    dlg->show();
    return true;
}

// ---------------------------------------------------------------- about

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 CHESS"));
    setObjectName(QStringLiteral("AboutDialog"));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(9);
    setFont(f);
    auto d = [](double v) { return static_cast<int>(v * 1.5 + 0.5); };
    setFixedSize(d(135), d(109));
    auto *icon = new QLabel(this);
    icon->setPixmap(gameIcon().pixmap(32, 32));
    setWindowIcon(gameIcon());
    icon->setGeometry(d(7), d(7), 32, 32);
    auto *title = new QLabel(QStringLiteral("Tavi中国象棋 Ver 0.9"), this);
    title->setGeometry(d(34), d(7), d(100), d(12));
    auto *credits = new QLabel(QStringLiteral("Linux 版: boardwise 开发组"), this);
    credits->setGeometry(d(34), d(21), d(100), d(12));
    auto open = [this](const QString &anchor) { openShippedPage(QStringLiteral("authors.html"), anchor, this); };
    auto *home = button(this, QStringLiteral("authors.html#author"), 1007, QRect(d(17), d(42), d(101), d(16)));
    connect(home, &QPushButton::clicked, this, [open] { open(QStringLiteral("author")); });
    auto *mail = button(this, QStringLiteral("authors.html#author-mail"), 1008, QRect(d(17), d(62), d(101), d(15)));
    connect(mail, &QPushButton::clicked, this, [open] { open(QStringLiteral("author-mail")); });
    auto *ok = button(this, QStringLiteral("确  定"), 1, QRect(d(42), d(82), d(50), d(19)));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace bw

#include "WubiInput.h"

#include "CandidatePopup.h"
#include "KeyboardLayouts.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "WubiEngine.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTimer>
#include <memory>
#include <optional>

namespace kl {

namespace {

using wbime::Key;
using wbime::Outcome;
using wbime::WubiEngine;
using wbime::WubiTable;

int activeEdition()
{
    return KeyboardLayouts::instance().activeLayout().contains(QStringLiteral("98版")) ? 98 : 86;
}

// The characters some installed font has, the fonts Qt falls back on when it draws a candidate.
// Read once, when the first table loads: a candidate with a character outside it would show as an
// empty box, so it is left out.
class InstalledFonts {
public:
    InstalledFonts()
    {
        if (!FcInit())
            return;
        FcPattern *pattern = FcPatternCreate();
        FcObjectSet *objects = FcObjectSetBuild(FC_CHARSET, nullptr);
        FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
        if (fonts) {
            all_ = FcCharSetCreate();
            for (int i = 0; i < fonts->nfont; ++i) {
                FcCharSet *cs = nullptr;
                if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &cs) == FcResultMatch && cs)
                    FcCharSetMerge(all_, cs, nullptr);
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    ~InstalledFonts()
    {
        if (all_)
            FcCharSetDestroy(all_);
    }
    InstalledFonts(const InstalledFonts &) = delete;
    InstalledFonts &operator=(const InstalledFonts &) = delete;

    bool draws(const QString &text) const
    {
        if (!all_)
            return true; // no font list to go by: show everything rather than nothing
        for (char32_t c : text.toUcs4())
            if (!FcCharSetHasChar(all_, c))
                return false;
        return true;
    }

private:
    FcCharSet *all_ = nullptr;
};

// One engine per edition for the whole program, loaded the first time that edition is used, and
// one popup. Only one box has the focus, so one composition at a time.
struct Service {
    std::unique_ptr<WubiEngine> engines[2];
    QPointer<CandidatePopup> popup;
    QPointer<QWidget> box; // the box whose code is being typed
    bool hooked = false;
    bool chinese = true; // 中/英, shared by both editions
    QString lastWubiLayout = kWubi86Layout;
    std::shared_ptr<InstalledFonts> fonts;

    WubiEngine &engine(int edition)
    {
        auto &e = engines[edition == 98 ? 1 : 0];
        if (!e) {
            QString error;
            auto table = WubiTable::loadShared(wubiTablePath(edition), &error);
            if (!table)
                qWarning("Wubi input method %d unavailable: %s", edition, qPrintable(error));
            e = std::make_unique<WubiEngine>(std::move(table));
            if (!fonts)
                fonts = std::make_shared<InstalledFonts>();
            e->setDrawable([f = fonts](const QString &text) { return f->draws(text); });
            e->setFullCharacterSet(settings().read(setting::kImeFullCharacterSet, QStringLiteral("0"))
                                   == QStringLiteral("1"));
        }
        (void)e->setChinese(chinese);
        return *e;
    }

    CandidatePopup &candidatePopup()
    {
        if (!popup) {
            popup = new CandidatePopup;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, popup.data(), &QObject::deleteLater);
        }
        return *popup;
    }

    // Ends whatever is being typed without committing it, e.g. when the focus or layout changes.
    void abandon()
    {
        for (auto &e : engines)
            if (e)
                e->clear();
        if (qobject_cast<QLineEdit *>(box.data()))
            setPreedit(box, {});
        box = nullptr;
        if (popup)
            popup->hide();
    }

    // One input-method event: the commit (if any) and the code still being typed as preedit.
    static void setPreedit(QWidget *w, const QString &code, const QString &commit = {})
    {
        QList<QInputMethodEvent::Attribute> attrs;
        if (!code.isEmpty()) {
            QTextCharFormat f;
            f.setFontUnderline(true);
            attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, int(code.size()), f)
                  << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(code.size()), 1);
        }
        QInputMethodEvent ev(code, attrs);
        if (!commit.isEmpty())
            ev.setCommitString(commit);
        QCoreApplication::sendEvent(w, &ev);
    }

    static QRect caretRect(QWidget *w)
    {
        const QRect r = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return QRect(w->mapToGlobal(r.topLeft()), r.size());
    }

    // Puts an outcome into the box: the commit as one change, and the code still being typed.
    void apply(QWidget *w, WubiEngine &e, const Outcome &o)
    {
        const QString code = QString::fromLatin1(e.code().data(), qsizetype(e.code().size()));
        // A line edit shows the code as composition in place. The text edits report every
        // composition change as a change of their text, which the windows would judge, so there
        // the code shows only in the popup at the caret.
        if (qobject_cast<QLineEdit *>(w))
            setPreedit(w, code, o.commit);
        else if (!o.commit.isEmpty())
            setPreedit(w, {}, o.commit);
        box = e.composing() ? w : nullptr;
        if (e.composing() || (popup && popup->isVisible()))
            candidatePopup().showFor(e, caretRect(w));
    }
};

Service &service()
{
    static Service s;
    return s;
}

std::optional<std::pair<Key, char>> mapKey(const QKeyEvent *ke)
{
    switch (ke->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return std::nullopt;
    default:
        break;
    }
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::pair{Key::Other, char(0)};
    switch (ke->key()) {
    case Qt::Key_Space: return std::pair{Key::Space, ' '};
    case Qt::Key_Backspace: return std::pair{Key::Backspace, char(0)};
    case Qt::Key_Escape: return std::pair{Key::Escape, char(0)};
    case Qt::Key_Return:
    case Qt::Key_Enter: return std::pair{Key::Enter, char(0)};
    case Qt::Key_PageUp: return std::pair{Key::PageUp, char(0)};
    case Qt::Key_PageDown: return std::pair{Key::PageDown, char(0)};
    default: break;
    }
    const QString t = ke->text();
    if (t.size() == 1 && t[0].unicode() > 0x20 && t[0].unicode() < 0x7f)
        return std::pair{Key::Char, char(t[0].unicode())};
    return std::pair{Key::Other, char(0)};
}

class BoxFilter : public QObject {
public:
    explicit BoxFilter(QWidget *box) : QObject(box) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        auto *box = qobject_cast<QWidget *>(obj);
        if (!box)
            return false;
        Service &s = service();
        switch (ev->type()) {
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (s.box == box)
                s.abandon();
            shiftAlone_ = false;
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
        }
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (!KeyboardLayouts::instance().wubiActive() || box->property("readOnly").toBool()) {
            shiftAlone_ = false;
            return false;
        }
        WubiEngine &e = s.engine(activeEdition());
        if (!e.table())
            return false;
        if (s.box && s.box != box)
            s.abandon(); // a code typed in another box does not continue here

        if (ev->type() == QEvent::KeyRelease) {
            if (ke->key() == Qt::Key_Shift && shiftAlone_ && !ke->isAutoRepeat()) {
                shiftAlone_ = false;
                const Outcome o = e.press(Key::ShiftAlone);
                s.chinese = e.chinese();
                s.apply(box, e, o);
                s.candidatePopup().showMode(e.chinese(), Service::caretRect(box));
                emit WubiInputState::instance().changed();
            }
            return false;
        }
        const auto key = mapKey(ke);
        if (ev->type() == QEvent::ShortcutOverride) {
            // Keys the input method will take must reach it as key presses, not as shortcuts.
            const bool take = key && e.chinese()
                              && (e.composing() ? key->first != Key::Other : key->first == Key::Char);
            if (take)
                ke->accept();
            return take;
        }
        if (ke->key() == Qt::Key_Shift) {
            shiftAlone_ = !ke->isAutoRepeat() || shiftAlone_;
            return false;
        }
        shiftAlone_ = false;
        if (!key)
            return false;
        const Outcome o = e.press(key->first, key->second);
        if (!o.consumed)
            return false;
        s.apply(box, e, o);
        if (listener)
            listener(ke);
        return true;
    }

public:
    std::function<void(QKeyEvent *)> listener;

private:
    bool shiftAlone_ = false;
};

BoxFilter *filterOf(QWidget *box)
{
    for (QObject *c : box->children())
        if (auto *f = dynamic_cast<BoxFilter *>(c))
            return f;
    return nullptr;
}

bool layoutAvailable(const QString &description)
{
    return wubiTableAvailable(description == kWubi98Layout ? 98 : 86);
}

// Registered before main runs, so that every layout list the windows build knows about missing
// tables.
const bool registered = [] {
    setBuiltInLayoutCheck(&layoutAvailable);
    return true;
}();

} // namespace

WubiInputState &WubiInputState::instance()
{
    static WubiInputState state;
    return state;
}

bool wubiChineseMode()
{
    return service().chinese;
}

void toggleWubiChineseMode()
{
    Service &s = service();
    KeyboardLayouts &layouts = KeyboardLayouts::instance();
    if (!layouts.wubiActive()) {
        s.chinese = true;
        layouts.activate(s.lastWubiLayout);
    } else {
        // A code being typed goes into its box as typed, as with Shift.
        QPointer<QWidget> box = s.box;
        s.chinese = !s.chinese;
        for (auto &e : s.engines)
            if (e) {
                const Outcome o = e->setChinese(s.chinese);
                if (box && !o.commit.isEmpty())
                    s.apply(box, *e, o);
            }
    }
    emit WubiInputState::instance().changed();
}

QString wubiTablePath(int edition)
{
    return programFile(edition == 98 ? QStringLiteral("wbime98.dat") : QStringLiteral("wbime86.dat"));
}

bool wubiTableAvailable(int edition)
{
    return QFileInfo(wubiTablePath(edition)).isFile();
}

void setWubiKeyListener(QWidget *textBox, std::function<void(QKeyEvent *)> listener)
{
    if (BoxFilter *f = textBox ? filterOf(textBox) : nullptr)
        f->listener = std::move(listener);
}

void attachWubiInput(QWidget *textBox)
{
    if (!textBox || textBox->property("klWubiInput").toBool())
        return;
    if (!qobject_cast<QLineEdit *>(textBox) && !qobject_cast<QTextEdit *>(textBox)
        && !qobject_cast<QPlainTextEdit *>(textBox))
        return;
    textBox->setProperty("klWubiInput", true);
    textBox->installEventFilter(new BoxFilter(textBox));
    textBox->setAttribute(Qt::WA_InputMethodEnabled, true);

    Service &s = service();
    if (!s.hooked) {
        s.hooked = true;
        (void)registered;
        QObject::connect(&KeyboardLayouts::instance(), &KeyboardLayouts::activeLayoutChanged, qApp,
                         [](const QString &) {
                             service().abandon();
                             if (KeyboardLayouts::instance().wubiActive())
                                 service().lastWubiLayout = KeyboardLayouts::instance().activeLayout();
                             if (!KeyboardLayouts::instance().wubiActive())
                                 return;
                             // Load the table soon after the switch, off the path of the window
                             // that asked for it.
                             const int edition = activeEdition();
                             QTimer::singleShot(1000, qApp, [edition] {
                                 if (wubiTableAvailable(edition))
                                     service().engine(edition);
                             });
                         });
    }
}

} // namespace kl

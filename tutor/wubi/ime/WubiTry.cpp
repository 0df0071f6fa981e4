// A small window for trying the built-in input method by hand: a line box and a text box, and a
// list of the layouts. Usage: wbime-try [86|98|en]
#include "KeyboardLayouts.h"
#include "WubiInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("五笔输入法试用"));
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QComboBox;
    list->setObjectName(QStringLiteral("Combo1"));
    list->addItems(kl::buildLayoutList());
    auto *line = new QLineEdit;
    line->setObjectName(QStringLiteral("line"));
    auto *text = new QTextEdit;
    text->setObjectName(QStringLiteral("text"));
    auto *changes = new QLabel;
    layout->addWidget(list);
    layout->addWidget(line);
    layout->addWidget(text);
    layout->addWidget(changes);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(20);
    line->setFont(f);
    text->setFont(f);
    kl::attachWubiInput(line);
    kl::attachWubiInput(text);

    // Counts the changes of each box, to see that a word arrives at once.
    int lineChanges = 0, textChanges = 0;
    auto show = [&] {
        changes->setText(QStringLiteral("changes: line %1, text %2").arg(lineChanges).arg(textChanges));
    };
    QObject::connect(line, &QLineEdit::textChanged, [&] { ++lineChanges; show(); });
    QObject::connect(text, &QTextEdit::textChanged, [&] { ++textChanges; show(); });
    show();

    QObject::connect(list, &QComboBox::currentTextChanged,
                     [](const QString &d) { kl::KeyboardLayouts::instance().activate(d); });
    const QString wanted = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("86");
    const QString option = wanted == QLatin1String("98") ? QStringLiteral("1") : QStringLiteral("0");
    if (wanted == QLatin1String("en"))
        kl::selectEnglishLayout(kl::buildLayoutList());
    else
        kl::selectWubiLayout(kl::buildLayoutList(), option, [](const QString &m) { qWarning("%s", qPrintable(m)); });
    list->setCurrentText(kl::KeyboardLayouts::instance().activeLayout());

    window.resize(520, 360);
    window.move(60, 60);
    window.show();
    text->setFocus();
    return app.exec();
}

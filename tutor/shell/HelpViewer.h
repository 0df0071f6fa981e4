#pragma once
// A small window that shows one of our own local pages (tutorials, set-up help).
#include <QDialog>

class QTextBrowser;

namespace kl {

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    static void showPage(const QString &path);

private:
    explicit HelpViewer(QWidget *parent = nullptr);
    QTextBrowser *browser_;
};

} // namespace kl

#pragma once
// The small modal summary window of the English test ("Keyloom——测试成绩"). Tests replace the
// presenter to read the text instead of showing a window.
#include <QString>
#include <functional>

class QWidget;

namespace kl {

using SummaryPresenter = std::function<void(QWidget *parent, const QString &text)>;

// Shows `text` (lines separated by CR LF) modally and returns when the user has closed it.
void showDrillSummary(QWidget *parent, const QString &text);
// An empty presenter restores the real window.
void setSummaryPresenter(SummaryPresenter presenter);

} // namespace kl

#pragma once
#include "MainFrame.h"

namespace kl {

// The mouse practice window: its body is the mouse practice page. Designed name "Form7", kept as
// its objectName.
class MousePracticeWindow : public MainFrame {
    Q_OBJECT
public:
    explicit MousePracticeWindow(QWidget *parent = nullptr);
};

} // namespace kl

#pragma once
#include "MainFrame.h"

namespace kl {

class Form7 : public MainFrame {
    Q_OBJECT
public:
    explicit Form7(QWidget *parent = nullptr);
};

} // namespace kl

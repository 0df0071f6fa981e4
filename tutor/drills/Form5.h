#pragma once
#include "MainFrame.h"

namespace kl {

class Form5 : public MainFrame {
    Q_OBJECT
public:
    explicit Form5(QWidget *parent = nullptr);
};

} // namespace kl

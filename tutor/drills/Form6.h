#pragma once
#include "MainFrame.h"

namespace kl {

class Form6 : public MainFrame {
    Q_OBJECT
public:
    explicit Form6(QWidget *parent = nullptr);
};

} // namespace kl

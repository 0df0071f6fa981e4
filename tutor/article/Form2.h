#pragma once
#include "MainFrame.h"

namespace kl {

class Form2 : public MainFrame {
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);
};

} // namespace kl

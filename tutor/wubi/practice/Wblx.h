#pragma once
#include "MainFrame.h"

namespace kl {

class Wblx : public MainFrame {
    Q_OBJECT
public:
    explicit Wblx(QWidget *parent = nullptr);
};

} // namespace kl

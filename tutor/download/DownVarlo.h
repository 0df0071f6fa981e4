/*
 * Declares the download window, a MainFrame built with an optional parent.
 */
#pragma once
#include "MainFrame.h"

namespace kl {

class DownVarlo : public MainFrame {
    Q_OBJECT
public:
    explicit DownVarlo(QWidget *parent = nullptr);
};

} // namespace kl

#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace kl {

// Keeps the program to one running copy per user: a lock file in the runtime folder. A lock left
// by a copy that died is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    bool isFirst() const { return first_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool first_ = false;
};

} // namespace kl

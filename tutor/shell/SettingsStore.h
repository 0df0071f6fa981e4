#pragma once
// The tutor's per-user settings store: application, section, key, text value.
// One INI file per application ($XDG_CONFIG_HOME/<app>/<app>.ini), one group per section.
// The file is parsed once and kept in memory; a read looks only at the file's status and parses
// again when the file changed (an edit by hand is seen at the next read). A write changes the
// bytes of its own line and nothing else, and replaces the file atomically.
#include "SettingKeys.h"

#include <QString>

#include <memory>

namespace kl {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString readSetting(const QString &section, const QString &key, const QString &def) const = 0;
    virtual void writeSetting(const QString &section, const QString &key, const QString &value) = 0;

    // The same through a named key of SettingKeys.h.
    QString read(const SettingKey &key, const QString &def) const
    {
        return readSetting(key.sectionText(), key.nameText(), def);
    }
    void write(const SettingKey &key, const QString &value) { writeSetting(key.sectionText(), key.nameText(), value); }
};

class IniSettingsStore final : public SettingsStore {
public:
    // app is "zorq" for the tutor's own keys, "ostrel" for the companion product's.
    explicit IniSettingsStore(const QString &app);
    // A store kept in an explicit file (tests, tools).
    static IniSettingsStore atPath(const QString &path);
    IniSettingsStore(IniSettingsStore &&) noexcept;
    ~IniSettingsStore() override;

    QString readSetting(const QString &section, const QString &key, const QString &def) const override;
    void writeSetting(const QString &section, const QString &key, const QString &value) override;
    QString path() const { return path_; }

    // Text form of one value in the file, and back. Exposed for tests.
    static QString escapeValue(const QString &v);
    static QString unescapeValue(const QString &v);

private:
    IniSettingsStore();
    struct Cache;
    QString path_;
    std::unique_ptr<Cache> cache_;
};

// The stores of the running program: the tutor's ("zorq") and the companion product's ("ostrel",
// read only). Tests may swap in their own.
SettingsStore &settings();
SettingsStore &companionSettings();
void setSettingsForTesting(SettingsStore *zorq, SettingsStore *ostrel);

// The Wubi edition in force, from "Startup"/"wboption": "0" = 86, "1" = 98, others as stored.
QString editionSetting();
bool isEdition98();

} // namespace kl

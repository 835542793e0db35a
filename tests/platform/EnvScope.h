// Sets or clears environment variables for one scope and puts the old values back.
#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

// Every change records the old value first. Copying is forbidden because two objects would both
// restore.
class EnvScope {
public:
    EnvScope() = default;
    ~EnvScope()
    {
        // Newest first matters when one name is changed twice. With 1 changed to 2 and then 3, the
        // saved values are 1 and 2; going backwards ends at 1, going forwards would end at 2.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

    void Set(const char* name, const QByteArray& value)
    {
        Save(name);
        qputenv(name, value);
    }
    void Unset(const char* name)
    {
        Save(name);
        qunsetenv(name);
    }

private:
    void Save(const char* name)
    {
        // No value means the variable was unset, which differs from set but empty.
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name))
            old = qgetenv(name);
        m_saved.emplace_back(QByteArray(name), std::move(old));
    }

    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

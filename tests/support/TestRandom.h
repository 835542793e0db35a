// Randomness for tests that vary timings, replayable: the seed is printed with
// the test's output, and TARVO_TEST_SEED=<seed> runs the same draws again.
#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <iostream>

class TTestRandom {
public:
    TTestRandom() : m_seed(ChooseSeed()), m_random(m_seed)
    {
        std::cout << "random seed " << m_seed << " (replay with " << kSeedVariable << '=' << m_seed << ")\n";
        ::testing::Test::RecordProperty("random_seed", std::to_string(m_seed));
    }

    // A number in [low, high).
    int Bounded(int low, int high) { return m_random.bounded(low, high); }

private:
    static constexpr const char* kSeedVariable = "TARVO_TEST_SEED";

    static quint32 ChooseSeed()
    {
        bool ok = false;
        const quint32 given = qEnvironmentVariable(kSeedVariable).toUInt(&ok);
        return ok ? given : QRandomGenerator::global()->generate();
    }

    quint32 m_seed;
    QRandomGenerator m_random;
};

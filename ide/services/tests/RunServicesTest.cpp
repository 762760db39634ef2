#include "ide/services/RunServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Counted {
    static inline std::atomic<int> made{0};
    static inline std::vector<std::string> *destroyed = nullptr;
    std::string name = "counted";
    Counted() { ++made; }
    ~Counted()
    {
        if (destroyed)
            destroyed->push_back(name);
    }
};

struct Other : Counted {
    Other() { name = "other"; }
};

struct Kept : Counted {
    Kept() { name = "kept"; }
};

TEST(RunServices, ProvidedObjectAnswersUntilWithdrawnThenTheMadeOneAgain)
{
    RunServices services;
    EXPECT_EQ(services.find<Counted>(), nullptr);
    Counted &made = services.use<Counted>();
    EXPECT_EQ(&services.use<Counted>(), &made);

    Counted mine;
    services.provide(&mine);
    EXPECT_EQ(services.find<Counted>(), &mine);
    EXPECT_EQ(&services.use<Counted>(), &mine);

    Counted stranger;
    services.withdraw(&stranger);  // not the provided one: nothing changes
    EXPECT_EQ(services.find<Counted>(), &mine);
    services.withdraw(&mine);
    EXPECT_EQ(services.find<Counted>(), &made);
}

TEST(RunServices, OnlyTheFirstProvidedObjectTakesOverWhenAskedSo)
{
    RunServices services;
    Counted first, second;
    EXPECT_TRUE(services.provideFirst(&first));
    EXPECT_FALSE(services.provideFirst(&second));
    EXPECT_EQ(services.find<Counted>(), &first);
    services.withdraw(&first);
    EXPECT_TRUE(services.provideFirst(&second));
    EXPECT_EQ(services.find<Counted>(), &second);
}

TEST(RunServices, OneObjectPerTypeEvenWhenThreadsAskAtOnce)
{
    RunServices services;
    const int before = Counted::made;
    std::vector<std::thread> threads;
    std::vector<Counted *> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[size_t(i)] = &services.use<Counted>(); });
    for (std::thread &thread : threads)
        thread.join();
    for (Counted *object : seen)
        EXPECT_EQ(object, seen[0]);
    EXPECT_GE(Counted::made - before, 1);
}

TEST(RunServices, MadeObjectsGoNewestFirstWithTheRegistryAndForeverOnesStay)
{
    std::vector<std::string> destroyed;
    Counted::destroyed = &destroyed;
    Kept *kept = nullptr;
    {
        RunServices services;
        services.use<Counted>();
        kept = &services.use<Kept>(RunServices::Forever);
        services.use<Other>();
    }
    Counted::destroyed = nullptr;
    EXPECT_EQ(destroyed, (std::vector<std::string>{"other", "counted"}));
    EXPECT_EQ(kept->name, "kept");
    delete kept;
}

TEST(RunServices, AnInstalledRegistryAnswersForTheRunThenTheDefaultOneAgain)
{
    RunServices &fallback = RunServices::run();
    Counted &before = fallback.use<Counted>();
    {
        RunServices mine;
        RunServices::install(&mine);
        EXPECT_EQ(&RunServices::run(), &mine);
        EXPECT_NE(&RunServices::run().use<Counted>(), &before);
        RunServices::install(nullptr);
    }
    EXPECT_EQ(&RunServices::run(), &fallback);
    EXPECT_EQ(&RunServices::run().use<Counted>(), &before);
}

} // namespace

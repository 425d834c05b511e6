// The factory and its objects, used without the framework's hosting code in between.

#include "EndToEnd/EachFormat.h"
#include "Lab/Vst3Interface.h"

namespace OVM::Test
{
using namespace Steinberg;

namespace
{
    // The library must be loaded before the factory can be fetched from it, so the members below
    // depend on their order.
    struct Vst3Factory : testing::Test
    {
        // The components take indices 0 to 3, so the controller comes right after them.
        static constexpr int controllerClass = 4;

        IPtr<IPluginFactory> getFactory()
        {
            // The entry point hands over a reference that the caller must release, so owned()
            // adopts it without adding another.
            return owned (((GetFactoryProc) library.getFunction ("GetPluginFactory"))());
        }

        PClassInfo2 getClass (int index)
        {
            PClassInfo2 info;
            // The wider record, with subcategories, vendor and versions, comes from the factory's
            // second interface, so that is queried first.
            FUnknownPtr<IPluginFactory2> (factory)->getClassInfo2 (index, &info);
            return info;
        }

        template <typename Interface>
        IPtr<Interface> create (int classIndex)
        {
            // createInstance hands out one reference, which owned() takes over below. initialize
            // gets no host context, so the objects must manage without one.
            Interface* object = nullptr;
            factory->createInstance (getClass (classIndex).cid, Interface::iid, (void**) &object);
            object->initialize (nullptr);
            return owned (object);
        }

        // Declared before the factory: it is needed to make it, and members are destroyed in
        // reverse, so the factory is released while its code is still loaded.
        juce::DynamicLibrary library { Lab::PluginModule::getLibraryFile (Lab::Format::vst3).getFullPathName() };
        IPtr<IPluginFactory> factory = getFactory();
    };

    std::string toText (const TUID id)
    {
        // 32 hexadecimal digits for the 16 bytes, and the terminator.
        char text[33] {};
        FUID::fromTUID (*reinterpret_cast<const TUID*> (id)).toString (text);
        return text;
    }
} // namespace

TEST_F (Vst3Factory, OffersFourComponentsAndTheirOneController)
{
    // "VST" or "VSE", the VST2 id 'Orvo', then "orvomix". Projects store these: they must never change.
    const std::string componentId = "5653544F72766F6F72766F6D6978000",
                      controllerId = "5653454F72766F6F72766F6D69780000";

    PFactoryInfo factoryInfo;
    factory->getFactoryInfo (&factoryInfo);
    EXPECT_STREQ (factoryInfo.vendor, "Dorvane");
    EXPECT_EQ (factoryInfo.flags, 16);
    // A second request must give the same object, not another factory.
    EXPECT_EQ (getFactory(), factory);
    ASSERT_EQ (factory->countClasses(), 5);

    for (int i = 0; i < factory->countClasses(); ++i)
    {
        const auto info = getClass (i);
        const auto isController = i == controllerClass;

        // The component id above has 31 digits and its class number is the 32nd: class 0 ends in
        // 1, class 3 in 4.
        EXPECT_EQ (toText (info.cid), isController ? controllerId : componentId + std::to_string (i + 1));
        EXPECT_STREQ (info.name, isController ? "Orvomix" : subPluginNames[(size_t) i]);
        EXPECT_STREQ (info.category, isController ? "Component Controller Class" : "Audio Module Class");
        EXPECT_STREQ (info.subCategories, "Fx|Tools");
        EXPECT_STREQ (info.vendor, "Dorvane");
        EXPECT_STREQ (info.version, "1.1.1");
        EXPECT_STREQ (info.sdkVersion, kVstVersionString);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
        EXPECT_EQ (info.classFlags, 0u);
    }

    // A host learns from the component which controller to create, so this id has to match the
    // class listed at index 4.
    TUID reported {};
    create<Vst::IComponent> (0)->getControllerClassId (reported);
    EXPECT_EQ (toText (reported), controllerId);
}

TEST_F (Vst3Factory, LetsTheHostReleaseComponentAndControllerInAnyOrder)
{
    for (const auto controllerFirst : { true, false })
    {
        auto component = create<Vst::IComponent> (0);
        auto controller = create<Vst::IEditController> (controllerClass);
        FUnknownPtr<Vst::IConnectionPoint> (controller)->connect (FUnknownPtr<Vst::IConnectionPoint> (component));
        EXPECT_GT (controller->getParameterCount(), 0);

        if (controllerFirst)
        {
            // Drops the test's reference without terminate or disconnect, as the component has to
            // cope with a controller that is simply gone.
            controller = nullptr;
            EXPECT_EQ (component->setActive (true), kResultOk); // hints, and must not reach the controller
            component->terminate();
        }
        else
        {
            FUnknownPtr<Vst::IConnectionPoint> (controller)
                ->disconnect (FUnknownPtr<Vst::IConnectionPoint> (component));
            // The component goes without terminate here, so the controller's own terminate is left
            // to finish the work.
            component = nullptr;
            EXPECT_EQ (controller->terminate(), kResultOk); // destroys the processor, which needs the framework
        }
    }
}

#if JUCE_LINUX
TEST_F (Vst3Factory, MakesAndDestroysInstancesOnSeveralThreadsAtOnce)
{
    // All threads share the fixture's one factory, so creation, state calls and teardown overlap.
    // The rounds let one thread destroy an instance while another is making its own.
    const auto useOne = [this] (int classIndex)
    {
        for (int round = 0; round < 3; ++round)
        {
            const auto component = create<Vst::IComponent> (classIndex);
            MemoryStream state;
            EXPECT_EQ (component->setActive (true), kResultOk);
            EXPECT_EQ (component->getState (&state), kResultOk);
            EXPECT_EQ (component->setState (&state), kResultOk);
            component->terminate();
        }
    };

    // Each jthread joins when the vector is destroyed at the end of the test, before the fixture
    // that the lambda points to goes away.
    std::vector<std::jthread> threads;

    for (const auto kind : allKinds)
        threads.emplace_back (useOne, kind - 1);
}
#endif
} // namespace OVM::Test

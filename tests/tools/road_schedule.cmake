# Read by CTest after the road tests are discovered. A name no longer there
# changes nothing.
#
# The slowest roads start first, so the OpenGL phase ends about when the
# longest of them does rather than some minutes after it.
set(slowest_roads
  RoadGl.LogsInWalksChatsAndLogsOut
  ReplayRoadGl.AKillIsUploadedThenTheDeathReplayShowsBothCamerasAndSavesAVideo
  FishingRoadGl.CastAtThePondClickTheFloatOnTheBiteAndLandTheFish
  LivingGroundRoadGl.ByThePondTheWaterMovesTheGrassStaysAndTheLavaAndTheCanalShowTheirColours
  GmRoadGl.TheTesterPromptOpensTheMenuWhoseCharacterTabGivesGoldAndSetsTheLevel
  Map3dRoadGl.TheThreeDCopyIsReadInTheBackgroundAndDrawnIn3D
  Map3dRoadGl.TheGrassBendsBehindTheWalkerAndStraightensAgain
  EntryRoadGl.TheEntrysWindowsStandOneAtATimeAndEachClosedBringsTheNext)
set(cost 2000)
foreach(name IN LISTS slowest_roads)
  set_tests_properties(${name} PROPERTIES COST ${cost})
  math(EXPR cost "${cost} - 100")
endforeach()

# The roads on the 3D map give the client four renderer threads
# (k3dRendererThreads in live_client.h), which wait on each other much of
# the time: two of CTest's slots make a two-core machine run them alone
# rather than starve the road beside them, and leave a large one its roads.
# They start early too, while two slots are still free together.
foreach(name
    Map3dRoadGl.TheThreeDCopyIsReadInTheBackgroundAndDrawnIn3D
    Map3dRoadGl.TheGrassBendsBehindTheWalkerAndStraightensAgain
    Map3dRoadGl.AClickBesideTheSentryOnTheHillWalksToTheTileUnderTheCursor
    Map3dRoadGl.TheChasmFillsWithHazeAndSnowFalls
    Map3dRoadGl.TheMapEditorsFilesReachTheSceneAndTheServer
    Map3dRoadGl.WithTheViewTurnedTheWKeyWalksUpTheScreen
    Map3dRoadGl.TheStowedSwordRidesOnTheBodyAsTheViewTurns
    Map3dSceneryRoadGl.AStormHeapsSandOnTheTreesAroundThePlayer
    Map3dSceneryRoadGl.TheMinimapTurnsWithTheView
    Map3dRoadGl.TheSquareSouthOfTheGateIsPavedAndTheMapComesBackFromTheCache
    Map3dSceneryRoadGl.TheQuarryShowsItsStoneLightAndSpringAndItsGatesMapIsReadAhead
    Map3dSceneryRoadGl.TheMiddleLandsBoardLightsUpUnderTheCursor
    MarkerRoadGl.TheQuestOfficerIsAGoldBadgeOnTheTurningMinimapAndADotOnTheFlatOne
    EffectsRoadGl.AFireOnThe3dMapSetsTheHousesWindowsBurning
    MountedPlayerRoadGl.OnTheThreeDCopyTheWorldPassComposesHerOnTheHorse
    Map3dSceneryRoadGl.TheSlimesEffectShowsInItsGreenInPlainViewAndTheHouseHidesItFromBehind)
  set_tests_properties(${name} PROPERTIES PROCESSORS 2)
  list(FIND slowest_roads ${name} among_slowest)
  if(among_slowest EQUAL -1)
    set_tests_properties(${name} PROPERTIES COST 1100)
  endif()
endforeach()

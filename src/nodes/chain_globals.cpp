/*
 * Defines the containers through which the counting call hands its results to the sampling call.
 */
#include "nodes/chain_globals.h"

clib::GlobalVec<卍Vector> Vv关键loc;
clib::GlobalVec<卍Vector> Vv关键euler;
clib::GlobalVec<int> Vi节点时间loc;
clib::GlobalVec<int> Vi节点时间euler;
clib::GlobalVec<int> Vi开始时刻loc;
clib::GlobalVec<int> Vi开始时刻euler;
clib::GlobalVec<卍Vector> Vv曲线loc;
clib::GlobalVec<卍Vector> Vv曲线euler;

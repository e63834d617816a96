#!/usr/bin/env run "x
#[vireo::main]
async fn main() {}

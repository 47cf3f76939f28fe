"""(painters to come)"""
